/*
 * Builds an alert that serves as its own delegate and forwards the tapped button's index to a
 * stored handler. The static show creates the alert, wires the delegate, shows it and returns it.
 */
#include "kits/alert/BlockAlertView.h"

std::shared_ptr<BlockAlertView> BlockAlertView::show(const std::string& title, const std::string& message,
                                                     const std::string& cancelButtonTitle,
                                                     std::vector<std::string> otherButtonTitles, Handler handler) {
    auto alert = std::make_shared<BlockAlertView>(title, message, cancelButtonTitle, std::move(otherButtonTitles),
                                                  std::move(handler));
    // The alert is cast to its delegate base so that it receives its own button taps.
    alert->setDelegate(std::static_pointer_cast<UIAlertViewDelegate>(alert));
    // Qualified, because the static show declared in this class hides the base class member of the
    // same name.
    alert->UIAlertView::show();
    return alert;
}

BlockAlertView::BlockAlertView(std::string title, std::string message, std::string cancelButtonTitle,
                               std::vector<std::string> otherButtonTitles, Handler handler)
    : UIAlertView(std::move(title), std::move(message), {}, std::move(cancelButtonTitle), std::move(otherButtonTitles)),
      handler_(std::move(handler)) {}

void BlockAlertView::alertViewClickedButtonAtIndex(UIAlertView&, long buttonIndex) {
    // With an empty handler, the tap is ignored.
    if (handler_) handler_(buttonIndex);
}
