#pragma once
// The bottom action sheet: a dimmed full-screen view whose panel slides up from the
// bottom edge with one full-width button per entry and "取消" below them. Each entry is
// an attribute dictionary ("title", "color" as a colour text, "font" as a size), so a
// caller can colour single entries. A tapped entry reports its index, then the panel
// slides away; "取消" only slides it away. A tap on the dimmed area does nothing.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "uikit/UIView.h"

class UIControl;

class QXActionSheet : public UIView {
public:
    // Entry buttons are tagged from here, in order; the tag maps a tap back to its index.
    static constexpr long kFirstButtonTag = 6878;
    static constexpr CGFloat kButtonHeight = 44;
    static constexpr double kSlideDuration = 0.35;

    using ClickedButtonBlock = std::function<void(long index)>;

    // Builds the sheet, its panel just below the bottom edge and the buttons, sized by the
    // main screen; nothing is shown yet.
    static std::shared_ptr<QXActionSheet> initWithButtonAttributes(const Value& buttonAttributes);
    // One entry per title, in the sheet's usual dark grey at 16 points.
    static std::shared_ptr<QXActionSheet> initWithButtonTitles(const std::vector<std::string>& titles);

    std::string className() const override { return "QXActionSheet"; }

    const Value& buttonAttributes() const { return buttonAttributes_; }
    void setButtonAttributes(Value attributes) { buttonAttributes_ = std::move(attributes); }
    const std::shared_ptr<UIView>& actionContainer() const { return actionContainer_; }
    void setActionContainer(std::shared_ptr<UIView> container) { actionContainer_ = std::move(container); }
    const ClickedButtonBlock& actionSheetClickedButtonBlock() const { return clickedButtonBlock_; }
    void setActionSheetClickedButtonBlock(ClickedButtonBlock block) { clickedButtonBlock_ = std::move(block); }

    // The entry's "title"; empty for an index outside the entries.
    std::string buttonTitleAtIndex(long index) const;

    // Covers the view (the key window when none) and slides the panel in.
    void showInView(const std::shared_ptr<UIView>& view);
    // Slides the panel out; the sheet leaves its host when the slide has finished.
    void dismiss();

    // The touch handlers of the entry buttons and of "取消".
    void buttonAction(UIControl& sender);
    void cancelAction(UIControl& sender);

    QXActionSheet() = default;  // use the init functions: they build the panel

private:
    void build();
    std::shared_ptr<UIView> makeSeparator(CGRect frame) const;

    Value buttonAttributes_ = Value::array();
    std::shared_ptr<UIView> actionContainer_;
    ClickedButtonBlock clickedButtonBlock_;
};

QXCONTROLS_EXPORT_END
