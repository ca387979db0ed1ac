/*
 * Holds an alert controller's actions and text fields and turns them into a panel when the view
 * loads. loadView maps each action's style to a button style and builds an alert or sheet panel
 * over a dimmed full-screen root. It places an alert centred and a sheet at the bottom. The panel
 * reports taps to performAction, which dismisses the controller and runs the handler once
 * dismissal completes. Actions and fields are read when loadView runs, so they belong in place
 * before the view loads.
 */
#include "uikit/alerts/UIAlertController.h"

#include "uikit/UIButton.h"
#include "uikit/UIScreen.h"
#include "uikit/alerts/AlertPanel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/UITextField.h"

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(std::string title, UIAlertActionStyle style,
                                                              Handler handler) {
    return std::make_shared<UIAlertAction>(std::move(title), style, std::move(handler));
}

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(std::string title, std::string message,
                                                                               UIAlertControllerStyle style) {
    return std::make_shared<UIAlertController>(std::move(title), std::move(message), style);
}

UIAlertController::UIAlertController(std::string title, std::string message, UIAlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
    setTitle(std::move(title));
    // The presenter stays on screen behind the dimmed alert.
    setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action) {
    // Null actions are dropped, so action indexes match the panel's button indexes.
    if (action) actions_.push_back(action);
}

void UIAlertController::addTextFieldWithConfigurationHandler(const std::function<void(UITextField&)>& configure) {
    if (style_ != UIAlertControllerStyle::Alert) return;  // sheets take no text
    auto field = std::make_shared<UITextField>();
    // The handler sets the field up before it is stored; a null handler leaves the field as made.
    if (configure) configure(*field);
    textFields_.push_back(field);
}

void UIAlertController::loadView() {
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto root = std::make_shared<UIView>(screen);
    root->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    root->setOpaque(false);
    std::vector<AlertButton> buttons;
    for (auto& action : actions_) {
        auto style = action->style() == UIAlertActionStyle::Cancel        ? AlertButtonStyle::Cancel
                     : action->style() == UIAlertActionStyle::Destructive ? AlertButtonStyle::Destructive
                                                                           : AlertButtonStyle::Default;
        buttons.push_back({action->title(), style});
    }
    bool alert = style_ == UIAlertControllerStyle::Alert;
    std::weak_ptr<UIAlertController> weak = sharedAs<UIAlertController>();
    panel_ = std::make_shared<AlertPanel>(alert ? AlertPanel::Kind::Alert : AlertPanel::Kind::Sheet, title(), message_,
                                          buttons, textFields_, [weak](std::size_t index) {
                                              if (auto controller = weak.lock()) controller->performAction(index);
                                          });
    CGSize size = panel_->arrange(screen.size);
    // Button i stands for action i; each button takes its action's enabled state as it is at load
    // time.
    for (std::size_t i = 0; i < actions_.size(); ++i) panel_->buttonAtIndex(i)->setEnabled(actions_[i]->isEnabled());
    if (alert) {
        // With text fields the keyboard comes up, so the alert centres in the room above it;
        // without fields it centres on the whole screen.
        CGFloat room = screen.size.height - (textFields_.empty() ? 0 : UIKeyboard::heightFor(UIKeyboardType::Default));
        panel_->setFrame(CGRectMake((screen.size.width - size.width) / 2, (room - size.height) / 2, size.width, size.height));
        // Flexible margins on all sides keep the alert at its place as the root resizes; a sheet
        // instead stays at the bottom and stretches with the width.
        panel_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                    UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    } else {
        panel_->setFrame(CGRectMake(0, screen.size.height - size.height, size.width, size.height));
        panel_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleWidth);
    }
    root->addSubview(panel_);
    setView(root);
}

void UIAlertController::viewDidAppear(bool) {
    // The first field takes focus once the alert is on screen.
    if (!textFields_.empty()) textFields_.front()->becomeFirstResponder();
}

void UIAlertController::performAction(std::size_t index) {
    // acting_ is never cleared, so only the first tap on an enabled action counts; later taps and
    // out-of-range indexes do nothing.
    if (acting_ || index >= actions_.size() || !actions_[index]->isEnabled()) return;
    acting_ = true;
    // keep holds the controller through the dismissal it starts.
    auto keep = sharedAs<UIAlertController>();
    for (auto& field : textFields_) field->resignFirstResponder();
    auto action = actions_[index];
    // The closure holds the action itself, so its handler still runs after dismissal even if
    // nothing else keeps the action.
    dismissViewController(true, [action] {
        if (action->handler()) action->handler()(*action);
    });
}
