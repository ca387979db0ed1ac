#include "QXControls/Categories/UIWebView/UIWebView+JavaScriptAlert.h"

#include <memory>

#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "uikit/alerts/UIAlertView.h"
#include "web/UIWebView.h"

namespace {

// One confirm's answer: button 0 ("Okay") yes, button 1 ("Cancel") no.
class ConfirmAnswer : public UIAlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(UIAlertView&, long index) override {
        if (index == 0) answer = true;
        else if (index == 1) answer = false;
    }
    bool answer = false;
};

}  // namespace

void webViewRunJavaScriptAlertPanelWithMessage(UIWebView&, const std::string& message) {
    auto alert = std::make_shared<UIAlertView>("", message, std::weak_ptr<UIAlertViewDelegate>(), "Okay");
    alert->show();
}

bool webViewRunJavaScriptConfirmPanelWithMessage(UIWebView&, const std::string& message) {
    // Each confirm keeps its own answer: another one may come from a nested turn of the
    // loop while this one waits, and is shown and answered on its own.
    auto answer = std::make_shared<ConfirmAnswer>();
    // The confirm's titles come from the app's translations; the keys show without one.
    auto bundle = NSBundle::mainBundle();
    auto alert = std::make_shared<UIAlertView>("", message, answer, bundle->localizedStringForKey("Okay"),
                                               std::vector<std::string>{bundle->localizedStringForKey("Cancel")});
    alert->show();
    auto waiting = [&] { return alert->isVisible() && !alert->isHidden() && alert->superview(); };
    while (waiting()) RunLoop::main().runUntil([&] { return !waiting(); }, 0.01);
    return answer->answer;
}

void UIWebView_JavaScriptAlert_load() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    UIWebView::runJavaScriptAlertPanelWithMessage().exchange(webViewRunJavaScriptAlertPanelWithMessage);
    UIWebView::runJavaScriptConfirmPanelWithMessage().exchange(webViewRunJavaScriptConfirmPanelWithMessage);
}
