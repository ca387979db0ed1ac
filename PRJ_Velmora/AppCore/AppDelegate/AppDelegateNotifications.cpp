// Remote notifications: an alert over whatever is on screen, and the content record of
// the payload opened from it or, for a launch by notification, after the launch overlay.

#include "AppCore/AppDelegate/AppDelegate.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "kits/push/PushClient.h"
#include "uikit/UINavigationController.h"

// Adds one to the icon badge for each notification. The push library then sees the payload before
// the alert is shown.
void AppDelegate::applicationDidReceiveRemoteNotification(UIApplication& application, const Value& userInfo) {
    application.setApplicationIconBadgeNumber(application.applicationIconBadgeNumber() + 1);
    PushClient::shared().handleRemoteNotification(userInfo);
    handleRemoteNotification(userInfo);
}

void AppDelegate::handleRemoteNotification(const Value& userInfo) {
    NSLog("enterForeground: %d", enterForeground_ ? 1 : 0);
    // Kept for the alert's button and for the launch overlay's callback. A newer notification
    // replaces it, so either of them opens the latest payload.
    pushUserInfo_ = userInfo;
    auto alert = std::make_shared<UIAlertView>("来自韦尔莫", asNSString(userInfo["aps"]["alert"]).text(), self(), "取消",
                                               std::vector<std::string>{"确定"});
    alert->show();
    enterForeground_ = false;
}

void AppDelegate::alertViewClickedButtonAtIndex(UIAlertView&, long buttonIndex) {
    // Index 0 is the cancel button "取消", so index 1 is "确定".
    if (buttonIndex == 1) gotoNewsDescWithUserInfo(pushUserInfo_);
}

void AppDelegate::gotoNewsDescWithUserInfo(const Value& userInfo) {
    // The payload's "data" holds JSON text; anything that is not text ends here.
    Value json = asNSString(userInfo["data"]);
    if (!json.isText()) return;
    auto model = VLCellFinder::modelFromDic(JSONSerialization::decode(json.text()));
    auto navigation = selectedNavigationController();
    if (!model || !navigation || navigation->viewControllers().empty()) return;
    // Opened from the selected tab's root board, not from the board on top.
    VLCellFinder::modelClick(model, navigation->viewControllers().front());
}
