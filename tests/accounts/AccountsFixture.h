#pragma once
// The app on a headless screen against one in-process shop server: a tab-root board in a
// navigation controller to open the account boards from, and a signed-out user.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/VLBaseBoard.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Launch/SKAppVersionModel.h"
#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "testing/UIDriver.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

class AccountsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!server_) {
            testshop::ServerOptions options;
            options.dataDir = testshop::ServerOptions::demoDataDir();  // the demo customers
            options.passwordHashIterations = 1000;                     // quick sign-ins
            server_ = new testshop::TestShopServer(options);  // lives until the binary ends
            server_->start();
        }
    }
    void SetUp() override {
        // The manual clock runs at today's time so that signatures are fresh for the server.
        host.clock().set(static_cast<double>(std::time(nullptr)));
        server_->clearRequests();
        server_->clearScriptedReplies();
        VLAppConfig::sharedInstance().setWebApiBase(server_->webBaseURL());
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);

        auto settings = QNSettingModel::sharedInstance();
        settings->setConsumer(0);
        settings->setUserName(std::nullopt);
        settings->setUserPass(std::nullopt);
        NSUserDefaults::standardUserDefaults().removeObjectForKey("TOKEN");
        VLSessionToken::forget();
        FKUser::sharedInstance()->resetForTesting();
        SKAppVersionModel::sharedInstance()->resetForTesting();  // a newer install hides social sign-in

        root->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(root);
        host.window()->setRootViewController(nav);
        host.runPending();
    }
    void TearDown() override { ProgressHUD::dismiss(); }

    testshop::TestShopServer& server() { return *server_; }

    // Requests that reached the server for a path ("/Account/Login").
    int requestsTo(const std::string& path) const {
        int count = 0;
        for (const auto& request : server_->requests()) count += request.path == path;
        return count;
    }
    void script(const std::string& path, std::string body) {
        testshop::ScriptedReply reply;
        reply.body = std::move(body);
        reply.contentType = "application/json";
        server_->scriptReply(path, reply);
    }
    // The text of the overlay on screen, or empty.
    static std::string overlayText() { return ProgressHUD::isVisible() ? ProgressHUD::status() : std::string(); }

    // Waits for the network; a failure says what the screen showed.
    bool waitFor(const std::function<bool()>& condition) {
        bool ok = driver.runUntil(condition, 20);
        host.runPending();
        return ok;
    }
    // Taps a view by its text and lets any animation end.
    void tapText(const std::string& text) {
        auto result = driver.tapText(text);
        ASSERT_TRUE(result) << result.message;
        host.advance(0.5);
    }

    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<VLBaseBoard> root = std::make_shared<VLBaseBoard>();
    std::shared_ptr<UINavigationController> nav;

private:
    static inline testshop::TestShopServer* server_ = nullptr;
};
