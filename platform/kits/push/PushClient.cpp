/*
 * Keeps the process-wide push client state: the requested notification types and categories, the
 * launch payload, the device token and a count of handled notifications. Registration and setup
 * both start the local delivery service, which does nothing when it already runs, so either may
 * come first. The token arrives later through registerDeviceToken, and deviceTokenText turns it
 * into hexadecimal text.
 */
#include "kits/push/PushClient.h"

#include "kits/push/LocalPushService.h"

PushClient& PushClient::shared() {
    static PushClient* client = new PushClient();  // lives until the process ends
    return *client;
}

void PushClient::registerForRemoteNotificationTypes(UIUserNotificationType types, const Value& categories) {
    types_ = types;
    categories_ = categories;
    // Delivery first, so that the application has a device token to hand out.
    LocalPushService::shared().start();
    auto app = UIApplication::sharedApplication();
    app->registerUserNotificationSettings(types);
    app->registerForRemoteNotifications();
}

void PushClient::setupWithOption(const Value& launchOptions) {
    Value payload = launchOptions[UIApplicationLaunchOptionsRemoteNotificationKey];
    launchNotification_ = payload.isDictionary() ? payload : Value();
    LocalPushService::shared().start();
}

void PushClient::registerDeviceToken(const Bytes& token) {
    // An empty token is ignored, so a token kept earlier stays in place.
    if (token.empty()) return;
    deviceToken_ = token;
}

std::string PushClient::deviceTokenText() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    if (!deviceToken_) return text;
    for (auto byte : *deviceToken_) {
        // Each byte becomes two characters, high nibble first: the byte 0x3c gives "3c", so a
        // 32-byte token gives 64 characters.
        text += kHex[byte >> 4];
        text += kHex[byte & 0xf];
    }
    return text;
}

void PushClient::handleRemoteNotification(const Value& userInfo) {
    if (!userInfo.isDictionary()) return;
    ++handledCount_;
    lastNotification_ = userInfo;
}

void PushClient::resetForTesting() {
    LocalPushService::shared().resetForTesting();
    types_ = UIUserNotificationTypeNone;
    categories_ = Value();
    launchNotification_ = Value();
    deviceToken_.reset();
    handledCount_ = 0;
    lastNotification_ = Value();
}
