/*
 * Builds an alert view's button list and text fields and runs its show and dismiss cycle. show
 * turns the titles into entries, builds a fresh alert panel, centres the view, opens an alert
 * window holding it and hooks each field's edits to updateFirstOtherButton. A tap comes back
 * through clickButtonAtIndex, which tells the delegate and dismisses. visible_ keeps show and
 * dismiss from running twice, and dismiss removes the edit hooks that show added.
 */
#include "uikit/alerts/UIAlertView.h"

#include "uikit/UIButton.h"
#include "uikit/UIScreen.h"
#include "uikit/alerts/AlertPanel.h"
#include "uikit/alerts/AlertWindows.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/UITextField.h"

UIAlertView::UIAlertView(std::string title, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate,
                         std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    setBackgroundColor(nullptr);
    setOpaque(false);
    // A cancel title, when given, takes index 0, and the other titles follow from 1.
    if (!cancelButtonTitle.empty()) {
        cancelButtonIndex_ = 0;
        buttonTitles_.push_back(std::move(cancelButtonTitle));
    }
    for (auto& title : otherButtonTitles) buttonTitles_.push_back(std::move(title));
}

long UIAlertView::addButtonWithTitle(std::string title) {
    buttonTitles_.push_back(std::move(title));
    // The answer is the new button's index.
    return long(buttonTitles_.size()) - 1;
}

std::string UIAlertView::buttonTitleAtIndex(long index) const {
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[std::size_t(index)] : std::string();
}

// Answers 0 when there is no cancel button and 1 when cancel sits at 0 and another button follows;
// -1 when there are no buttons or only the cancel one.
long UIAlertView::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex_) return i;
    return -1;
}

void UIAlertView::setAlertViewStyle(UIAlertViewStyle style) {
    // Each call throws away the old fields and makes new ones, so text typed into earlier fields
    // is lost.
    style_ = style;
    textFields_.clear();
    auto field = [](std::string placeholder, bool secure) {
        auto f = std::make_shared<UITextField>();
        f->setPlaceholder(std::move(placeholder));
        f->setSecureTextEntry(secure);
        return f;
    };
    switch (style) {
    case UIAlertViewStyle::Default: break;
    case UIAlertViewStyle::PlainTextInput: textFields_.push_back(field("", false)); break;
    case UIAlertViewStyle::SecureTextInput: textFields_.push_back(field("", true)); break;
    // The login style makes a plain field and then a secure one, at indexes 0 and 1.
    case UIAlertViewStyle::LoginAndPasswordInput:
        textFields_.push_back(field("登录", false));
        textFields_.push_back(field("密码", true));
        break;
    }
}

std::shared_ptr<UITextField> UIAlertView::textFieldAtIndex(long index) const {
    return index >= 0 && std::size_t(index) < textFields_.size() ? textFields_[std::size_t(index)] : nullptr;
}

std::shared_ptr<UIView> UIAlertView::buttonViewAtIndex(long index) const {
    // Button views are answered only while the alert shows; otherwise nullptr.
    return visible_ && panel_ && index >= 0 ? panel_->buttonAtIndex(std::size_t(index)) : nullptr;
}

void UIAlertView::show() {
    auto keep = sharedAs<UIAlertView>();
    if (visible_ || !keep) return;
    auto d = delegate();
    if (d) d->willPresentAlertView(*this);
    std::vector<AlertButton> buttons;
    for (long i = 0; i < numberOfButtons(); ++i)
        buttons.push_back({buttonTitles_[std::size_t(i)], i == cancelButtonIndex_ ? AlertButtonStyle::Cancel : AlertButtonStyle::Default});
    // Each show builds a fresh panel from the current titles, cancel index and fields.
    if (panel_) panel_->removeFromSuperview();
    std::weak_ptr<UIAlertView> weak = keep;
    panel_ = std::make_shared<AlertPanel>(AlertPanel::Kind::Alert, title_, message_, buttons, textFields_,
                                          [weak](std::size_t index) {
                                              if (auto alert = weak.lock()) alert->clickButtonAtIndex(long(index));
                                          });
    addSubview(panel_);
    CGRect screen = UIScreen::mainScreen()->bounds();
    CGSize size = panel_->arrange(screen.size);
    // With a text field the keyboard comes up, so the alert centres in the room above it.
    CGFloat room = screen.size.height - (textFields_.empty() ? 0 : UIKeyboard::heightFor(UIKeyboardType::Default));
    // Example: a 375 by 667 screen and a 270 by 150 panel with no fields put the alert at x 52.5,
    // y 258.5.
    setFrame(CGRectMake((screen.size.width - size.width) / 2, (room - size.height) / 2, size.width, size.height));
    panel_->setFrame(bounds());
    visible_ = true;
    // The alert window now holds the alert, so the caller may let go of it.
    AlertWindows::open(keep);
    for (auto& field : textFields_)
        field->addTarget(this, [weak](UIControl&) {
            if (auto alert = weak.lock()) alert->updateFirstOtherButton();
        }, UIControlEventEditingChanged);
    // The check also runs once at show, so the button starts in the delegate's state before any
    // typing.
    updateFirstOtherButton();
    if (!textFields_.empty()) textFields_.front()->becomeFirstResponder();
    if (d) d->didPresentAlertView(*this);
}

void UIAlertView::updateFirstOtherButton() {
    auto d = delegate();
    long index = firstOtherButtonIndex();
    // Without a delegate, fields, an other button or a panel, the button is left as it is.
    if (!d || textFields_.empty() || index < 0 || !panel_) return;
    if (auto button = panel_->buttonAtIndex(std::size_t(index))) button->setEnabled(d->alertViewShouldEnableFirstOtherButton(*this));
}

void UIAlertView::clickButtonAtIndex(long index) {
    auto keep = sharedAs<UIAlertView>();
    // Only a showing alert reports a click.
    if (!visible_) return;
    if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void UIAlertView::dismissWithClickedButtonIndex(long index, bool) {
    // keep holds the alert while close takes it out of its window, which may have held the last
    // reference.
    auto keep = sharedAs<UIAlertView>();
    if (!visible_) return;
    auto d = delegate();
    if (d) d->alertViewWillDismissWithButtonIndex(*this, index);
    visible_ = false;
    for (auto& field : textFields_) {
        field->resignFirstResponder();
        // Removing the edit targets keeps a later show, which adds them again, from calling
        // updateFirstOtherButton twice for each edit.
        field->removeTarget(this, UIControlEventEditingChanged);
    }
    AlertWindows::close(*this);
    if (d) d->alertViewDidDismissWithButtonIndex(*this, index);
}

void UIAlertView::layoutSubviews() {
    // The panel always fills the alert's bounds.
    if (panel_) panel_->setFrame(bounds());
}
