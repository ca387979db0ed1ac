#pragma once
// The push-service client: registers the app for remote notifications, learns the device
// token the system hands the app, and keeps track of the notifications the app has
// handled. Set up with the launch options, it also opens this machine's delivery
// (LocalPushService), so pushes sent with `velmora-push` reach the application.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <optional>
#include <string>

#include "foundation/Value.h"
#include "uikit/UIApplication.h"

class PushClient {
public:
    static PushClient& shared();

    // Asks the application for permission of these types and for remote notifications;
    // the answer comes back through the application delegate's did-register callbacks.
    void registerForRemoteNotificationTypes(UIUserNotificationType types, const Value& categories = {});
    UIUserNotificationType registeredTypes() const { return types_; }

    // Keeps the payload that launched the app (if any) and opens delivery.
    void setupWithOption(const Value& launchOptions);
    const Value& launchNotification() const { return launchNotification_; }

    // The token from the application's did-register callback.
    void registerDeviceToken(const Bytes& token);
    const std::optional<Bytes>& deviceToken() const { return deviceToken_; }
    // The token as lower-case hexadecimal text; empty before registration.
    std::string deviceTokenText() const;

    // A notification the app received; anything but a dictionary is ignored.
    void handleRemoteNotification(const Value& userInfo);
    std::size_t handledCount() const { return handledCount_; }
    const Value& lastNotification() const { return lastNotification_; }

    // Forgets everything and closes delivery (tests).
    void resetForTesting();

private:
    PushClient() = default;
    UIUserNotificationType types_ = UIUserNotificationTypeNone;
    Value categories_;
    Value launchNotification_;
    std::optional<Bytes> deviceToken_;
    std::size_t handledCount_ = 0;
    Value lastNotification_;
};

VELMORA_PLATFORM_EXPORT_END
