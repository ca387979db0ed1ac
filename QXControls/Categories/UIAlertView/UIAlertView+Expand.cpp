/*
 * Builds and shows alerts at once and returns them; the timed variant schedules its own dismissal
 * on the main run loop.
 */
#include "QXControls/Categories/UIAlertView/UIAlertView+Expand.h"

#include "foundation/RunLoop.h"
#include "uikit/alerts/UIAlertView.h"

std::shared_ptr<UIAlertView> TTSimpleAlert(const std::string& title, const std::string& message,
                                           const std::string& cancelButtonTitle) {
    // No delegate is attached, so button presses reach no callback here.
    auto alert = std::make_shared<UIAlertView>(title, message, std::weak_ptr<UIAlertViewDelegate>(), cancelButtonTitle);
    alert->show();
    return alert;
}

std::shared_ptr<UIAlertView> TTAlert(const std::string& title, const std::string& message) {
    return TTSimpleAlert(title, message, "确定");
}

namespace UIAlertViewExpand {

std::shared_ptr<UIAlertView> showWithStatus(const std::string& message) {
    // The empty title and cancel title leave only the message for the timer to close.
    auto alert = std::make_shared<UIAlertView>("", message, std::weak_ptr<UIAlertViewDelegate>(), "");
    alert->show();
    // The block keeps the alert alive until it has gone.
    RunLoop::main().dispatchAfter(1.5, [alert] { alert->dismissWithClickedButtonIndex(0, true); });
    return alert;
}

}  // namespace UIAlertViewExpand
