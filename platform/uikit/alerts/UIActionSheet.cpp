/*
 * Builds the action sheet's button list and runs its show and dismiss cycle. showInView turns the
 * titles into styled entries, builds a fresh sheet panel, opens an alert window holding the sheet
 * and slides it up from below the screen. A tap comes back through clickButtonAtIndex, which tells
 * the delegate and starts the slide out. visible_ and dismissing_ keep each step from running
 * twice, and finishDismissal closes the window only after the slide has ended.
 */
#include "uikit/alerts/UIActionSheet.h"

#include "uikit/UIScreen.h"
#include "uikit/UIButton.h"
#include "uikit/alerts/AlertPanel.h"
#include "uikit/alerts/AlertWindows.h"

UIActionSheet::UIActionSheet(std::string title, std::weak_ptr<UIActionSheetDelegate> delegate,
                             std::string cancelButtonTitle, std::string destructiveButtonTitle,
                             std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(std::move(delegate)) {
    setBackgroundColor(nullptr);
    setOpaque(false);
    // Example: destructive "Delete", others A and B and cancel "Cancel" give indexes 0 to 3, with
    // destructive 0 and cancel 3.
    if (!destructiveButtonTitle.empty()) {
        destructiveButtonIndex_ = 0;
        buttonTitles_.push_back(std::move(destructiveButtonTitle));
    }
    for (auto& title : otherButtonTitles) buttonTitles_.push_back(std::move(title));
    if (!cancelButtonTitle.empty()) {
        cancelButtonIndex_ = long(buttonTitles_.size());
        buttonTitles_.push_back(std::move(cancelButtonTitle));
    }
}

// Added buttons go after any cancel entry given to the constructor; the answer is the new button's
// index.
long UIActionSheet::addButtonWithTitle(std::string title) {
    buttonTitles_.push_back(std::move(title));
    return long(buttonTitles_.size()) - 1;
}

std::string UIActionSheet::buttonTitleAtIndex(long index) const {
    // Out-of-range indexes, negative ones included, answer an empty title.
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[std::size_t(index)] : std::string();
}

long UIActionSheet::firstOtherButtonIndex() const {
    // For the example above this answers 1; it answers -1 when every button is cancel or
    // destructive.
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex_ && i != destructiveButtonIndex_) return i;
    return -1;
}

std::shared_ptr<UIView> UIActionSheet::buttonViewAtIndex(long index) const {
    return visible_ && panel_ && index >= 0 ? panel_->buttonAtIndex(std::size_t(index)) : nullptr;
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>&) {
    auto keep = sharedAs<UIActionSheet>();
    // Nothing happens while the sheet is already showing, or when sharedAs gives no pointer to it.
    if (visible_ || !keep) return;
    auto d = delegate();
    if (d) d->willPresentActionSheet(*this);
    std::vector<AlertButton> buttons;
    for (long i = 0; i < numberOfButtons(); ++i) {
        auto style = i == cancelButtonIndex_        ? AlertButtonStyle::Cancel
                     : i == destructiveButtonIndex_ ? AlertButtonStyle::Destructive
                                                    : AlertButtonStyle::Default;
        buttons.push_back({buttonTitles_[std::size_t(i)], style});
    }
    // Each show builds a fresh panel from the current titles and indexes, so buttons added since
    // the last show appear.
    if (panel_) panel_->removeFromSuperview();
    // The panel's tap holds the sheet weakly, so the panel, itself a subview of the sheet, does
    // not keep the sheet alive.
    std::weak_ptr<UIActionSheet> weak = keep;
    panel_ = std::make_shared<AlertPanel>(AlertPanel::Kind::Sheet, title_, "", buttons,
                                          std::vector<std::shared_ptr<UITextField>>{}, [weak](std::size_t index) {
                                              if (auto sheet = weak.lock()) sheet->clickButtonAtIndex(long(index));
                                          });
    addSubview(panel_);
    CGRect screen = UIScreen::mainScreen()->bounds();
    CGSize size = panel_->arrange(screen.size);
    // Example: a 667-tall screen and a 231-tall panel put the resting frame at y 436; the sheet
    // starts at y 667, just below the screen, and animates up.
    CGRect rest = CGRectMake(0, screen.size.height - size.height, size.width, size.height);
    UIView::performWithoutAnimation([&] {
        setFrame(CGRectOffset(rest, 0, size.height));
        panel_->setFrame(bounds());
    });
    visible_ = true;
    dismissing_ = false;
    // The alert window now holds the sheet, so the caller may let go of it.
    AlertWindows::open(keep);
    UIView::animateWithDuration(kSlideDuration, 0, UIViewAnimationOptionCurveEaseOut, [&] { setFrame(rest); });
    if (d) d->didPresentActionSheet(*this);
}

void UIActionSheet::clickButtonAtIndex(long index) {
    auto keep = sharedAs<UIActionSheet>();
    // Taps during the slide out are ignored, so the delegate hears one click.
    if (!visible_ || dismissing_) return;
    if (auto d = delegate()) d->actionSheetClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void UIActionSheet::dismissWithClickedButtonIndex(long index, bool animated) {
    auto keep = sharedAs<UIActionSheet>();
    if (!visible_ || dismissing_) return;
    if (auto d = delegate()) d->actionSheetWillDismissWithButtonIndex(*this, index);
    dismissing_ = true;
    if (!animated) {
        finishDismissal(index);
        return;
    }
    // Slides down by the sheet's own height, just off the bottom of the screen; the weak capture
    // lets a sheet that is already gone skip the finish.
    CGRect out = CGRectOffset(frame(), 0, frame().size.height);
    std::weak_ptr<UIActionSheet> weak = keep;
    UIView::animateWithDuration(kSlideDuration, 0, UIViewAnimationOptionCurveEaseIn, [&] { setFrame(out); },
                                [weak, index](bool) {
                                    if (auto sheet = weak.lock()) sheet->finishDismissal(index);
                                });
}

void UIActionSheet::finishDismissal(long index) {
    // keep holds the sheet while close takes it out of its window, which may have held the last
    // reference, so the delegate call after it still sees a live sheet.
    auto keep = sharedAs<UIActionSheet>();
    // Checking visible_ makes a second finish do nothing.
    if (!visible_) return;
    visible_ = false;
    dismissing_ = false;
    AlertWindows::close(*this);
    if (auto d = delegate()) d->actionSheetDidDismissWithButtonIndex(*this, index);
}
