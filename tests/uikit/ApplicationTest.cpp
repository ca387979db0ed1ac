/*
 * Drives the shared UIApplication against a delegate that logs each callback. The tests check
 * which open-URL entry point is used, which outward URLs open and are recorded, state changes,
 * badge clamping and remote-notification answers. Each test resets the shared application before
 * and after, since one instance serves the whole process.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "uikit/UIApplication.h"

namespace {

// Logs every callback as a short string. When newest is false, the options entry point answers
// std::nullopt, which the first test shows makes the application fall back to the
// source-application entry point.
class RecordingDelegate : public UIApplicationDelegate {
public:
    std::vector<std::string> log;
    bool newest = true;
    std::optional<bool> applicationOpenURLOptions(UIApplication&, const std::shared_ptr<NSURL>& url, const Value&) override {
        if (!newest) return std::nullopt;
        log.push_back("options " + url->host());
        return true;
    }
    std::optional<bool> applicationOpenURLSourceApplication(UIApplication&, const std::shared_ptr<NSURL>& url,
                                                            const std::string& source, const Value&) override {
        log.push_back("source " + url->host() + " from " + source);
        return false;
    }
    void applicationDidEnterBackground(UIApplication&) override { log.push_back("background"); }
    void applicationWillEnterForeground(UIApplication&) override { log.push_back("foreground"); }
    void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication&, const std::shared_ptr<NSError>&) override {
        log.push_back("no token");
    }
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& token) override {
        log.push_back("token " + std::to_string(token.size()));
    }
    void applicationDidReceiveRemoteNotification(UIApplication&, const Value& info) override {
        log.push_back("push " + info["aps"]["alert"].text());
    }
};

class Application : public ::testing::Test {
protected:
    void SetUp() override {
        // A ManualClock on the main run loop; the test's advance(0) drives it to deliver queued
        // answers.
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        app = UIApplication::sharedApplication();
        app->reset();
        delegate = std::make_shared<RecordingDelegate>();
        app->setDelegate(delegate);
        app->launch();
    }
    void TearDown() override { app->reset(); }
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(Application, IncomingURLsUseTheNewestEntryPointTheDelegateHas) {
    EXPECT_TRUE(app->openIncomingURL(NSURL::URLWithString("vlm://safepay/?r=1"), "com.alipay"));
    delegate->newest = false;
    // The options entry point has no answer now, so the source entry point handles the URL and its
    // false is returned.
    EXPECT_FALSE(app->openIncomingURL(NSURL::URLWithString("vlm://pay/?r=1"), "com.tencent.xin"));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"options safepay", "source pay from com.tencent.xin"}));
}

TEST_F(Application, OutwardURLsAreRecordedAndOnlyInstalledSchemesOpen) {
    EXPECT_TRUE(app->openURL(NSURL::URLWithString("https://example.com/a")));
    // weixin is not installed yet, so this fails; the list below still holds it, so every non-null
    // request is recorded, whether it opened or not.
    EXPECT_FALSE(app->openURL(NSURL::URLWithString("weixin://app/pay")));
    app->setSchemeInstalled("weixin", true);
    EXPECT_TRUE(app->canOpenURL(NSURL::URLWithString("weixin://app/pay")));
    EXPECT_FALSE(app->openURL(nullptr));
    EXPECT_EQ(app->openedURLs(), (std::vector<std::string>{"https://example.com/a", "weixin://app/pay"}));
}

TEST_F(Application, StateBadgeAndNotifications) {
    app->enterBackground();
    // The second enterBackground, made while already in the background, logs nothing more.
    app->enterBackground();
    EXPECT_EQ(app->applicationState(), UIApplicationState::Background);
    app->enterForeground();
    // A negative badge is stored as 0.
    app->setApplicationIconBadgeNumber(-3);
    EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
    // Both registrations, one made before the token is set and one after, answer with the 32-byte
    // token, but only once the run loop is advanced.
    app->registerForRemoteNotifications();
    app->setDeviceTokenForRemoteNotifications(Bytes(32, 7));
    app->registerForRemoteNotifications();
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"background", "foreground"}));  // answers come later
    RunLoop::main().advance(0);
    // A received push reaches the delegate at once, without advancing the run loop.
    app->receiveRemoteNotification(Value::dictionary({{"aps", Value::dictionary({{"alert", "新消息"}})}}));
    EXPECT_EQ(delegate->log,
              (std::vector<std::string>{"background", "foreground", "token 32", "token 32", "push 新消息"}));
}

}  // namespace
