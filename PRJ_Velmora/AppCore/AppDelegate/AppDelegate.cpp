/*
 * Starts the app's services at launch in a fixed order: trust, screen size, crash monitoring,
 * sharing, chat, silent sign-ins, view controllers, version and advert lookup, push and analytics.
 * It also forwards the push token and clears the badge.
 */
#include "AppCore/AppDelegate/AppDelegate.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Launch/QNLaunchScreen.h"
#include "AppCore/Launch/SKAppVersionModel.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "kits/monitor/AnalyticsClient.h"
#include "kits/monitor/CrashMonitor.h"
#include "kits/push/PushClient.h"
#include "kits/share/URLSchemeShareLibrary.h"
#include "net/HTTPClient.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    // Null when the application's delegate is not an AppDelegate.
    return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
}

std::shared_ptr<AppDelegate> AppDelegate::self() const {
    return std::dynamic_pointer_cast<AppDelegate>(std::const_pointer_cast<NSObject>(shared_from_this()));
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(UIApplication&, const Value& launchOptions) {
    auto& config = VLAppConfig::sharedInstance();
    // Every HTTPS client of the app (web views and pictures too) trusts the configured CA.
    HTTPClient::setDefaultCAFile(config.caFile());
    if (auto shown = window()) {
        VLScreen::share().setWidth(float(shown->frame().size.width));
        VLScreen::share().setHeight(float(shown->frame().size.height));
    }
    CrashMonitor::shared().startWithAppID(config.monitorId());
    URLSchemeShareLibrary::shared().registerApps(config.qqAppId(), config.weiboAppKey(), config.weChatAppId());
    // Registering WeChat for sharing registers the WeChat client library too, so that
    // WeChat's return URLs (the pay results among them) are taken.
    WXApi::registerApp(config.weChatAppId());
    initChatService();
    if (auto shown = window()) shown->setBackgroundColor(UIColor::whiteColor());
    QNSettingModel::sharedInstance();
    // Silent sign-ins: the password kept from the last sign-in, and the social one.
    if (FKUser::sharedInstance()->userid() != 0) FKUserHelper::sharedInstance()->getUserInfo(Value(), nullptr);
    Value token = NSUserDefaults::standardUserDefaults().stringForKey(kUserDefaultsToken);
    // A token stored in user defaults is replayed as a social sign-in. Anything other than text
    // there is ignored.
    if (token.isText()) FKUserHelper::sharedInstance()->jointLogin(token.text(), "", "", "", nullptr, nullptr);
    initViewControllers();
    auto versions = SKAppVersionModel::sharedInstance();
    // The advert URL goes to the launching screen only if it still exists when the version reply
    // arrives; otherwise it is dropped.
    versions->setAdvertHandler([](const std::string& advertURL) {
        if (auto screen = AppDelegate::shared() ? AppDelegate::shared()->launchingSreen() : nullptr)
            screen->setADVUrl(advertURL);
    });
    versions->getServiceVersionWithFinishBlock([](bool) {});
    configPush(launchOptions);
    // The notification that launched the app, if any, is kept here for later handling.
    pushUserInfo_ = launchOptions[UIApplicationLaunchOptionsRemoteNotificationKey];
    setUpAnalytics();
    return true;
}

// This only sets a flag; nothing in this file reads it.
void AppDelegate::applicationWillEnterForeground(UIApplication&) { enterForeground_ = true; }

void AppDelegate::applicationDidBecomeActive(UIApplication& application) {
    // Becoming active always clears the badge on the app icon.
    application.setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& token) {
    PushClient::shared().registerDeviceToken(token);
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication&,
                                                                              const std::shared_ptr<NSError>& error) {
    // A null error is logged as "(null)".
    NSLog("Did Fail To Register For Remote Notifications With Error: %s",
          error ? error->localizedDescription().c_str() : "(null)");
}

void AppDelegate::configPush(const Value& launchOptions) {
    PushClient::shared().registerForRemoteNotificationTypes(
        UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert);
    PushClient::shared().setupWithOption(launchOptions);
}

void AppDelegate::setUpAnalytics() {
    AnalyticsClient::shared().startWithConfigure({VLAppConfig::sharedInstance().analyticsAppKey(), "App Store"});
}
