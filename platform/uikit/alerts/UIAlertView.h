#pragma once
// The classic alert: a title, a message, a cancel button (index 0 when there is one)
// and other buttons after it, and optionally one or two text fields. Shown in a
// window of its own above the app; a tap on a button tells the delegate the index and
// dismisses the alert, which then leaves its superview.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

#include "uikit/UIView.h"

class AlertPanel;
class UIAlertView;
class UITextField;

enum class UIAlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(UIAlertView&, long /*buttonIndex*/) {}
    virtual void alertViewCancel(UIAlertView&) {}
    virtual void willPresentAlertView(UIAlertView&) {}
    virtual void didPresentAlertView(UIAlertView&) {}
    virtual void alertViewWillDismissWithButtonIndex(UIAlertView&, long /*buttonIndex*/) {}
    virtual void alertViewDidDismissWithButtonIndex(UIAlertView&, long /*buttonIndex*/) {}
    // Asked after each edit of a text-input alert.
    virtual bool alertViewShouldEnableFirstOtherButton(UIAlertView&) { return true; }
};

class UIAlertView : public UIView {
public:
    // An empty title, message or cancel title means none.
    UIAlertView(std::string title, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate,
                std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    std::string className() const override { return "UIAlertView"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    std::shared_ptr<UIAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    long addButtonWithTitle(std::string title);
    std::string buttonTitleAtIndex(long index) const;
    long numberOfButtons() const { return long(buttonTitles_.size()); }
    long cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(long index) { cancelButtonIndex_ = index; }
    // The first button that is not the cancel button, or -1.
    long firstOtherButtonIndex() const;

    UIAlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(UIAlertViewStyle style);
    // The style's text fields: 0 the text (or login), 1 the password; nullptr otherwise.
    std::shared_ptr<UITextField> textFieldAtIndex(long index) const;

    bool isVisible() const { return visible_; }
    void show();
    // Taps the button as a user would: the delegate hears the click, then the dismissal.
    void clickButtonAtIndex(long index);
    // Dismisses without a click (the delegate hears only the dismissal).
    void dismissWithClickedButtonIndex(long index, bool animated);
    // The button a user taps, or nullptr while not shown.
    std::shared_ptr<UIView> buttonViewAtIndex(long index) const;

    void layoutSubviews() override;

private:
    void updateFirstOtherButton();

    std::string title_;
    std::string message_;
    std::weak_ptr<UIAlertViewDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    long cancelButtonIndex_ = -1;
    UIAlertViewStyle style_ = UIAlertViewStyle::Default;
    std::vector<std::shared_ptr<UITextField>> textFields_;
    std::shared_ptr<AlertPanel> panel_;
    bool visible_ = false;
};

VELMORA_PLATFORM_EXPORT_END
