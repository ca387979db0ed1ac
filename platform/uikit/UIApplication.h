#pragma once
// The application: its delegate and the entry points through which the system reaches
// it (launch, foreground and background, URLs that open it, remote notifications), the
// icon badge, and the URLs it opens outward, each of which is recorded.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/NSError.h"
#include "foundation/NSURL.h"
#include "foundation/Value.h"
#include "uikit/UIDevice.h"
#include "uikit/UIResponder.h"

class UIApplication;
class UIWindow;

inline constexpr const char* UIApplicationLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";
inline constexpr const char* UIApplicationLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";
inline constexpr const char* UIApplicationLaunchOptionsSourceApplicationKey = "UIApplicationLaunchOptionsSourceApplicationKey";
inline constexpr const char* UIApplicationOpenURLOptionsSourceApplicationKey = "UIApplicationOpenURLOptionsSourceApplicationKey";

enum class UIApplicationState { Active, Inactive, Background };
enum class UIStatusBarStyle { Default, LightContent };

using UIUserNotificationType = unsigned;
inline constexpr UIUserNotificationType UIUserNotificationTypeNone = 0;
inline constexpr UIUserNotificationType UIUserNotificationTypeBadge = 1 << 0;
inline constexpr UIUserNotificationType UIUserNotificationTypeSound = 1 << 1;
inline constexpr UIUserNotificationType UIUserNotificationTypeAlert = 1 << 2;

// The open-URL entry points answer nothing when the delegate does not implement them,
// so the application can fall back to an older one, as the platform does.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;

    std::shared_ptr<UIWindow> window() const { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

    virtual bool applicationDidFinishLaunchingWithOptions(UIApplication&, const Value& /*launchOptions*/) { return true; }
    virtual void applicationWillResignActive(UIApplication&) {}
    virtual void applicationDidEnterBackground(UIApplication&) {}
    virtual void applicationWillEnterForeground(UIApplication&) {}
    virtual void applicationDidBecomeActive(UIApplication&) {}
    virtual void applicationWillTerminate(UIApplication&) {}

    virtual std::optional<bool> applicationOpenURLOptions(UIApplication&, const std::shared_ptr<NSURL>&, const Value& /*options*/) {
        return std::nullopt;
    }
    virtual std::optional<bool> applicationOpenURLSourceApplication(UIApplication&, const std::shared_ptr<NSURL>&,
                                                                    const std::string& /*sourceApplication*/,
                                                                    const Value& /*annotation*/) {
        return std::nullopt;
    }
    virtual std::optional<bool> applicationHandleOpenURL(UIApplication&, const std::shared_ptr<NSURL>&) { return std::nullopt; }

    virtual void applicationDidRegisterUserNotificationSettings(UIApplication&, UIUserNotificationType) {}
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& /*token*/) {}
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication&, const std::shared_ptr<NSError>&) {}
    virtual void applicationDidReceiveRemoteNotification(UIApplication&, const Value& /*userInfo*/) {}

private:
    std::shared_ptr<UIWindow> window_;
};

class UIApplication : public UIResponder {
public:
    static std::shared_ptr<UIApplication> sharedApplication();
    std::string className() const override { return "UIApplication"; }

    std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<UIWindow> keyWindow() const;
    std::vector<std::shared_ptr<UIWindow>> windows() const;
    UIApplicationState applicationState() const { return state_; }

    long applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(long number) { badge_ = number < 0 ? 0 : number; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    UIStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(UIStatusBarStyle style) { statusBarStyle_ = style; }
    // The interface's orientation; a change lays every window out again.
    UIInterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
    void setStatusBarOrientation(UIInterfaceOrientation orientation);
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivity_ = visible; }

    // Opening URLs outward: every one is recorded; the answer is whether something on
    // this device takes it (web, phone and mail links, and the schemes of installed apps).
    bool openURL(const std::shared_ptr<NSURL>& url);
    bool canOpenURL(const std::shared_ptr<NSURL>& url) const;
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void clearOpenedURLs() { openedURLs_.clear(); }
    // Stands in for another app being installed (a payment or social app's scheme).
    void setSchemeInstalled(const std::string& scheme, bool installed);

    // Notifications: the answers arrive on a later turn of the main loop. A device token
    // is only handed out where the host provides one; otherwise registration fails.
    void registerUserNotificationSettings(UIUserNotificationType types);
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }
    void setDeviceTokenForRemoteNotifications(std::optional<Bytes> token) { deviceToken_ = std::move(token); }

    // Touches are ignored while any caller has asked for it.
    void beginIgnoringInteractionEvents() { ++ignoring_; }
    void endIgnoringInteractionEvents() { ignoring_ = ignoring_ > 0 ? ignoring_ - 1 : 0; }
    bool isIgnoringInteractionEvents() const { return ignoring_ > 0; }

    // The system's side: what the host calls to drive the application.
    bool launch(const Value& launchOptions = Value());
    void enterBackground();
    void enterForeground();
    // A URL that opens this app, through the newest entry point the delegate implements.
    bool openIncomingURL(const std::shared_ptr<NSURL>& url, const std::string& sourceApplication = {});
    void receiveRemoteNotification(const Value& userInfo);
    void terminate();
    bool isTerminated() const { return terminated_; }

    // Back to a fresh process (tests).
    void reset();

private:
    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::vector<std::string> openedURLs_;
    std::set<std::string> installedSchemes_;
    std::optional<Bytes> deviceToken_;
    UIApplicationState state_ = UIApplicationState::Inactive;
    long badge_ = 0;
    int ignoring_ = 0;
    bool statusBarHidden_ = false;
    UIStatusBarStyle statusBarStyle_ = UIStatusBarStyle::Default;
    UIInterfaceOrientation statusBarOrientation_ = UIInterfaceOrientationPortrait;
    bool networkActivity_ = false;
    bool registeredForRemote_ = false;
    bool terminated_ = false;
};

// The program's main: makes the application and its delegate, launches it and runs the
// main loop until the application terminates. Answers the process's exit status.
int UIApplicationMain(int argc, char** argv, const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate);

VELMORA_PLATFORM_EXPORT_END
