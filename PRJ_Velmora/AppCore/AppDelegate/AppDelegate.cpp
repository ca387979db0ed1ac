#include "AppCore/AppDelegate/AppDelegate.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Launch/SKAppVersionModel.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "foundation/Log.h"
#include "net/HTTPClient.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
}

std::shared_ptr<AppDelegate> AppDelegate::self() const {
    return std::dynamic_pointer_cast<AppDelegate>(std::const_pointer_cast<NSObject>(shared_from_this()));
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(UIApplication&, const Value& launchOptions) {
    // Every HTTPS client of the app (web views and pictures too) trusts the configured CA.
    HTTPClient::setDefaultCAFile(VLAppConfig::sharedInstance().caFile());
    if (auto shown = window()) {
        VLScreen::share().setWidth(float(shown->frame().size.width));
        VLScreen::share().setHeight(float(shown->frame().size.height));
    }
    initChatService();
    if (auto shown = window()) shown->setBackgroundColor(UIColor::whiteColor());
    QNSettingModel::sharedInstance();
    initViewControllers();
    SKAppVersionModel::sharedInstance()->getServiceVersionWithFinishBlock([](bool) {});
    configPush(launchOptions);
    pushUserInfo_ = launchOptions[UIApplicationLaunchOptionsRemoteNotificationKey];
    setUpAnalytics();
    return true;
}

void AppDelegate::applicationWillEnterForeground(UIApplication&) { enterForeground_ = true; }

void AppDelegate::applicationDidBecomeActive(UIApplication& application) {
    application.setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes&) {}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication&,
                                                                              const std::shared_ptr<NSError>& error) {
    NSLog("Did Fail To Register For Remote Notifications With Error: %s",
          error ? error->localizedDescription().c_str() : "(null)");
}

void AppDelegate::configPush(const Value&) {}

void AppDelegate::setUpAnalytics() {}

void AppDelegate::initChatService() {}

void AppDelegate::processUnreadMsgInfo(const NSNotification&) {}
