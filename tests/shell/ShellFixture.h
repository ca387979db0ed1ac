#pragma once
// The app as the platform starts it: the storyboard's window (the headless host's), the
// application delegate launched against the in-process shop, on the manual clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/AppDelegate/MainStoryboard.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Launch/QNLaunchScreen.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "host/HeadlessHost.h"
#include "kits/chat/ChatService.h"
#include "net/HTTPEngine.h"
#include "kits/hud/ProgressHUD.h"
#include "kits/monitor/AnalyticsClient.h"
#include "kits/monitor/CrashMonitor.h"
#include "kits/monitor/EventLog.h"
#include "kits/push/PushClient.h"
#include "kits/share/URLSchemeShareLibrary.h"
#include "kits/wechat/WXApi.h"
#include "testing/UIDriver.h"
#include "tests/support/DemoShop.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"
#include "tests/support/SharedStateReset.h"

class ShellTest : public ::testing::Test {
protected:
    static constexpr const char* kAdvert = "http://127.0.0.1/images/startup.png";

    static void SetUpTestSuite() { server_ = &binaryWideShop(); }
    void SetUp() override {
        // Today's time on the manual clock, so that signed requests are fresh for the server.
        host.clock().set(static_cast<double>(std::time(nullptr)));
        signOut();
        CrashMonitor::shared().resetForTesting();
        AnalyticsClient::shared().resetForTesting();
        EventLog::shared().resetForTesting();
        PushClient::shared().resetForTesting();
        ChatService::shared().resetForTesting();
        URLSchemeShareLibrary::reset();
        WXApi::resetForTesting();
        ProgressHUD::dismiss();
        VLAppConfig::sharedInstance().setWebApiBase(server_->webBaseURL());
        VLAppConfig::sharedInstance().setOrderApiBase(server_->orderBaseURL());
        VLAppConfig::sharedInstance().setCAFile(server_->caFilePath());
        server_->setVersionRecord({{"DownloadUrl", "/pages/download.html"}, {"ForceUpdating", false},
                                   {"Version", "1.0"}, {"Description", ""}, {"StartupImg", kAdvert},
                                   {"NavUpdateTime", 0}});
        server_->clearRequests();
        app = UIApplication::sharedApplication();
        app->reset();
        delegate = std::make_shared<AppDelegate>();
        delegate->setWindow(host.window());
        MainStoryboard::instantiateInitialWindow(*delegate);
        app->setDelegate(delegate);
    }
    void TearDown() override {
        // A launch's requests still on the wire would reach the server during the next test.
        driver.runUntil([] { return HTTPEngine::shared().activeCount() == 0; }, 10.0);
        app->reset();
        ProgressHUD::dismiss();
        PushClient::shared().resetForTesting();
    }

    // Nobody signed in, no login kept in the settings, no social token.
    static void signOut() {
        auto settings = QNSettingModel::sharedInstance();
        settings->setConsumer(0);
        settings->setUserName(std::nullopt);
        settings->setUserPass(std::nullopt);
        NSUserDefaults::standardUserDefaults().removeObjectForKey(kUserDefaultsToken);
        VLSessionToken::forget();
        resetSignedInUser();
    }
    // The settings keep the demo customer's password sign-in, as after an earlier run.
    static void keepDemoSignIn() {
        auto settings = QNSettingModel::sharedInstance();
        settings->setConsumer(10001);
        settings->setUserName(std::string("13800138000"));
        settings->setUserPass(std::string("velmora123"));
        FKUser::sharedInstance()->setUserid(10001);
    }
    int requestsTo(const std::string& path) const { return requestCount(*server_, path); }
    static std::string overlayText() { return ProgressHUD::isVisible() ? ProgressHUD::status() : std::string(); }

    // Launches and waits for the version reply, which restarts the overlay's three seconds
    // at the same instant of the manual clock.
    void launch(const Value& options = {}) {
        ASSERT_TRUE(app->launch(options));
        ASSERT_TRUE(driver.runUntil([&] { return delegate->launchingSreen()->advUrl() == kAdvert; }, 30));
        host.runPending();
    }
    // Three seconds on screen and a fade of 0.8 s.
    void passLaunchOverlay() {
        host.advance(3);
        host.advance(0.8);
    }

    // What reached the shop, leaving out what the home tab asks for as it first shows (its
    // feed, classes and class pages; the home tab's tests follow those).
    static bool isHomeTabPath(const std::string& path) {
        if (path == "/HomePage" || path == "/Class" || path == "/Class/ClassData") return true;
        std::string id = path.rfind("/Class/", 0) == 0 ? path.substr(7) : "";
        return !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
    }
    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> paths;
        for (auto& request : server_->requests())
            if (!isHomeTabPath(request.path)) paths.push_back(request.path);
        return paths;
    }
    std::shared_ptr<UITabBarController> tabs() const { return delegate->tabBarBoard(); }
    std::shared_ptr<UINavigationController> tab(std::size_t index) const {
        return std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(index));
    }
    void shoot(const std::string& name) {
        if (const char* dir = std::getenv("VELMORA_SHOTS")) driver.writeScreenshot(std::string(dir) + "/" + name);
    }

    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<AppDelegate> delegate;
    static inline testshop::TestShopServer* server_ = nullptr;
};
