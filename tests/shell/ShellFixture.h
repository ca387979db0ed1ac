#pragma once
// The app as the platform starts it: the storyboard's window (the headless host's), the
// application delegate launched against the in-process shop, on the manual clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/AppDelegate/MainStoryboard.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Launch/QNLaunchScreen.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

class ShellTest : public ::testing::Test {
protected:
    static constexpr const char* kAdvert = "http://127.0.0.1/images/startup.png";

    static void SetUpTestSuite() {
        server_ = new testshop::TestShopServer();  // lives until the binary ends
        server_->start();
    }
    void SetUp() override {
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
    void TearDown() override { app->reset(); }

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

    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> paths;
        for (auto& request : server_->requests()) paths.push_back(request.path);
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
