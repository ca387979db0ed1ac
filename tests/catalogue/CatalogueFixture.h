#pragma once
// The app on a headless 375 × 667 screen against one in-process shop with the demo
// catalogue: a tab-root board in a navigation controller to open catalogue boards from.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "AppCore/Base/VLBaseBoard.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "uikit/graphics/UIColor.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "testing/UIDriver.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

class CatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!server_) {
            testshop::ServerOptions options;
            options.dataDir = testshop::ServerOptions::demoDataDir();
            options.passwordHashIterations = 1000;
            server_ = new testshop::TestShopServer(options);  // lives until the binary ends
            server_->start();
        }
    }
    void SetUp() override {
        // Signatures carry the manual clock's time: it runs at today's.
        host.clock().set(static_cast<double>(std::time(nullptr)));
        server_->clearRequests();
        server_->clearScriptedReplies();
        VLAppConfig::sharedInstance().setWebApiBase(server_->webBaseURL());
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
        root->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(root);
        host.window()->setRootViewController(nav);
        host.runPending();
    }
    void TearDown() override { ProgressHUD::dismiss(); }

    testshop::TestShopServer& server() { return *server_; }

    // The requests that reached the shop for a path ("/Product/ProductList").
    std::vector<testshop::ReceivedRequest> requestsTo(const std::string& path) const {
        std::vector<testshop::ReceivedRequest> found;
        for (auto& request : server_->requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    // Runs the loop until the condition holds (network replies included).
    bool waitFor(const std::function<bool()>& condition) {
        bool ok = driver.runUntil(condition, 20);
        host.runPending();
        return ok;
    }
    // Waits until the loading overlay is gone: the list has its reply.
    bool settle() { return waitFor([] { return !ProgressHUD::isVisible(); }); }
    void tapText(const std::string& text) {
        auto result = driver.tapText(text);
        ASSERT_TRUE(result) << result.message;
        host.advance(0.5);
    }
    void screenshot(const char* name) {
        if (std::getenv("VELMORA_KEEP_SCREENSHOTS")) driver.writeScreenshot(std::string("/tmp/") + name + ".png");
    }

    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<VLBaseBoard> root = std::make_shared<VLBaseBoard>();
    std::shared_ptr<UINavigationController> nav;

private:
    static inline testshop::TestShopServer* server_ = nullptr;
};
