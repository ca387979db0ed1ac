#pragma once
// The system action sheet: a block of entries sliding up from the bottom of the
// screen, the destructive entry (index 0 when there is one) in red, then the other
// entries, and the cancel entry (the last index) in a block of its own. A tap tells the
// delegate the index and slides the sheet away; the delegate hears the dismissal when
// it has gone.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

#include "uikit/UIView.h"

class AlertPanel;
class UIActionSheet;

class UIActionSheetDelegate {
public:
    virtual ~UIActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(UIActionSheet&, long /*buttonIndex*/) {}
    virtual void actionSheetCancel(UIActionSheet&) {}
    virtual void willPresentActionSheet(UIActionSheet&) {}
    virtual void didPresentActionSheet(UIActionSheet&) {}
    virtual void actionSheetWillDismissWithButtonIndex(UIActionSheet&, long /*buttonIndex*/) {}
    virtual void actionSheetDidDismissWithButtonIndex(UIActionSheet&, long /*buttonIndex*/) {}
};

class UIActionSheet : public UIView {
public:
    static constexpr double kSlideDuration = 0.3;

    // An empty title, cancel or destructive title means none.
    UIActionSheet(std::string title, std::weak_ptr<UIActionSheetDelegate> delegate, std::string cancelButtonTitle,
                  std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
    std::string className() const override { return "UIActionSheet"; }

    const std::string& title() const { return title_; }
    std::shared_ptr<UIActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

    long addButtonWithTitle(std::string title);
    std::string buttonTitleAtIndex(long index) const;
    long numberOfButtons() const { return long(buttonTitles_.size()); }
    long cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(long index) { cancelButtonIndex_ = index; }
    long destructiveButtonIndex() const { return destructiveButtonIndex_; }
    void setDestructiveButtonIndex(long index) { destructiveButtonIndex_ = index; }
    long firstOtherButtonIndex() const;

    bool isVisible() const { return visible_; }
    // The sheet covers the screen whichever view is given (a missing view is fine).
    void showInView(const std::shared_ptr<UIView>& view);
    void clickButtonAtIndex(long index);
    void dismissWithClickedButtonIndex(long index, bool animated);
    std::shared_ptr<UIView> buttonViewAtIndex(long index) const;

private:
    void finishDismissal(long index);

    std::string title_;
    std::weak_ptr<UIActionSheetDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    long cancelButtonIndex_ = -1;
    long destructiveButtonIndex_ = -1;
    std::shared_ptr<AlertPanel> panel_;
    bool visible_ = false;
    bool dismissing_ = false;
};

VELMORA_PLATFORM_EXPORT_END
