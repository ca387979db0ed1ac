/*
 * Holds the app's process-wide state in one shared object: life-cycle state, URL schemes,
 * notification registration and status bar settings. Life-cycle methods change state_ between the
 * delegate's will and did calls. Registration requests answer the delegate on a later run-loop
 * turn through a weak reference. UIApplicationMain creates the delegate, launches with options
 * built from the arguments, and turns the main run loop until terminate is called. reset puts
 * every field back for a fresh start.
 */
#include "uikit/UIApplication.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/UIApplicationLaunchOptions.h"
#include "uikit/UIWindow.h"

namespace {
// Schemes something on any device answers.
const std::set<std::string> kAlwaysOpenable{"http", "https", "tel", "telprompt", "mailto", "sms", "itms-apps", "itms"};
}  // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
    // Created once, on the first call, and kept for the life of the process.
    static auto app = std::make_shared<UIApplication>();
    return app;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
    // The first key window in allWindows order, or null when none is key.
    for (auto& w : UIWindow::allWindows())
        if (w->isKeyWindow()) return w;
    return nullptr;
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const { return UIWindow::allWindows(); }

bool UIApplication::canOpenURL(const std::shared_ptr<NSURL>& url) const {
    // A null or schemeless URL is never openable; setSchemeInstalled stores its schemes
    // lowercased.
    if (!url || url->scheme().empty()) return false;
    return kAlwaysOpenable.count(url->scheme()) || installedSchemes_.count(url->scheme());
}

bool UIApplication::openURL(const std::shared_ptr<NSURL>& url) {
    if (!url) return false;
    // Every URL is recorded, whether or not something opens it.
    openedURLs_.push_back(url->absoluteString());
    bool taken = canOpenURL(url);
    // Only the scheme: outward URLs can carry order data and signatures.
    NSLog("openURL %s: %s", url->scheme().c_str(), taken ? "opened" : "no app takes it");
    return taken;
}

void UIApplication::setSchemeInstalled(const std::string& scheme, bool installed) {
    std::string lower = scheme;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (installed) installedSchemes_.insert(lower);
    else installedSchemes_.erase(lower);
}

void UIApplication::registerUserNotificationSettings(UIUserNotificationType types) {
    // The weak reference lets a pending reply skip a released application; the delegate hears back
    // on a later turn, never inside this call.
    std::weak_ptr<UIApplication> weak = std::static_pointer_cast<UIApplication>(shared_from_this());
    RunLoop::main().dispatchAsync([weak, types] {
        auto app = weak.lock();
        if (app && app->delegate_) app->delegate_->applicationDidRegisterUserNotificationSettings(*app, types);
    });
}

void UIApplication::registerForRemoteNotifications() {
    std::weak_ptr<UIApplication> weak = std::static_pointer_cast<UIApplication>(shared_from_this());
    RunLoop::main().dispatchAsync([weak] {
        auto app = weak.lock();
        if (!app) return;
        auto delegate = app->delegate_;
        // Success needs a device token and is the only path that sets registeredForRemote_;
        // otherwise the delegate gets an error.
        if (app->deviceToken_) {
            app->registeredForRemote_ = true;
            if (delegate) delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*app, *app->deviceToken_);
        } else if (delegate) {
            delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(
                *app, NSError::withDescription(NSCocoaErrorDomain, 3010, "remote notifications are not supported here"));
        }
    });
}

bool UIApplication::launch(const Value& launchOptions) {
    auto keep = shared_from_this();
    terminated_ = false;
    state_ = UIApplicationState::Inactive;
    bool ok = true;
    // The app becomes Active whatever didFinishLaunching answers; the answer is only returned.
    if (delegate_) ok = delegate_->applicationDidFinishLaunchingWithOptions(*this, launchOptions);
    state_ = UIApplicationState::Active;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
    return ok;
}

void UIApplication::enterBackground() {
    // Repeated calls are ignored; an Inactive app goes to Background too, after willResignActive.
    if (state_ == UIApplicationState::Background) return;
    if (delegate_) delegate_->applicationWillResignActive(*this);
    state_ = UIApplicationState::Background;
    if (delegate_) delegate_->applicationDidEnterBackground(*this);
}

void UIApplication::enterForeground() {
    // Only a backgrounded app comes forward; from Inactive this does nothing.
    if (state_ != UIApplicationState::Background) return;
    if (delegate_) delegate_->applicationWillEnterForeground(*this);
    state_ = UIApplicationState::Active;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

bool UIApplication::openIncomingURL(const std::shared_ptr<NSURL>& url, const std::string& sourceApplication) {
    if (!url || !delegate_) return false;
    // The local copy keeps the delegate alive through the calls even if one of them replaces
    // delegate_.
    auto keep = delegate_;
    Value options = Value::dictionary({{UIApplicationOpenURLOptionsSourceApplicationKey, Value(sourceApplication)}});
    // Three handlers are tried in this order; the first one to return an answer decides, and if
    // none answers the URL is refused.
    if (auto answer = keep->applicationOpenURLOptions(*this, url, options)) return *answer;
    if (auto answer = keep->applicationOpenURLSourceApplication(*this, url, sourceApplication, Value())) return *answer;
    if (auto answer = keep->applicationHandleOpenURL(*this, url)) return *answer;
    return false;
}

void UIApplication::receiveRemoteNotification(const Value& userInfo) {
    if (auto keep = delegate_) keep->applicationDidReceiveRemoteNotification(*this, userInfo);
}

void UIApplication::terminate() {
    // Runs the delegate's willTerminate at most once until launch clears terminated_.
    if (terminated_) return;
    if (delegate_) delegate_->applicationWillTerminate(*this);
    terminated_ = true;
}

namespace {
void setNeedsLayoutEverywhere(UIView& view) {
    view.setNeedsLayout();
    for (auto& child : view.subviews()) setNeedsLayoutEverywhere(*child);
}
}  // namespace

void UIApplication::setStatusBarOrientation(UIInterfaceOrientation orientation) {
    // The same orientation again triggers no layout.
    if (orientation == statusBarOrientation_) return;
    statusBarOrientation_ = orientation;
    // Views that choose their layout by orientation look again on the next layout pass.
    for (auto& window : UIWindow::allWindows()) setNeedsLayoutEverywhere(*window);
}

// Windows are not touched; only the application's own fields go back to their starting values.
void UIApplication::reset() {
    delegate_.reset();
    openedURLs_.clear();
    installedSchemes_.clear();
    deviceToken_.reset();
    state_ = UIApplicationState::Inactive;
    badge_ = 0;
    ignoring_ = 0;
    statusBarHidden_ = false;
    statusBarStyle_ = UIStatusBarStyle::Default;
    statusBarOrientation_ = UIInterfaceOrientationPortrait;
    networkActivity_ = false;
    registeredForRemote_ = false;
    terminated_ = false;
}

int UIApplicationMain(int argc, char** argv, const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate) {
    auto app = UIApplication::sharedApplication();
    if (makeDelegate) app->setDelegate(makeDelegate());
    app->launch(UIApplicationLaunchOptionsFromArguments(argc, argv));
    // The loop waits on its event sources (window, network) between turns.
    while (!app->isTerminated()) RunLoop::main().runOnce(0.25);
    return 0;
}
