#pragma once
// The app on a headless screen against a fresh demo shop for each test (web and order
// APIs), signed in as the demo customer 10001 (three addresses, the first one the default,
// and fourteen orders), with a root board to open the screens from.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Base/VLBaseBoard.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "ShopState.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "testing/UIDriver.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

class SignedInTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kCustomer = 10001;

    void SetUp() override {
        host.clock().set(static_cast<double>(std::time(nullptr)));
        testshop::ServerOptions options;
        options.dataDir = testshop::ServerOptions::demoDataDir();
        options.passwordHashIterations = 1000;
        server = std::make_unique<testshop::TestShopServer>(options);
        server->start();
        auto& config = VLAppConfig::sharedInstance();
        config.setWebApiBase(server->webBaseURL());
        config.setOrderApiBase(server->orderBaseURL());
        config.setImageHost(server->imageBaseURL());
        config.setCAFile(server->caFilePath());
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);

        auto settings = QNSettingModel::sharedInstance();
        settings->setConsumer(0);
        settings->setUserName("13800138000");
        settings->setUserPass("velmora123");
        FKUser::sharedInstance()->resetForTesting();
        bool signedIn = false;
        FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { signedIn = true; });
        ASSERT_TRUE(waitFor([&] { return signedIn; })) << "the demo customer could not sign in";
        ASSERT_EQ(FKUser::sharedInstance()->userid(), kCustomer);

        root->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(root);
        host.window()->setRootViewController(nav);
        host.runPending();
        server->clearRequests();
    }
    void TearDown() override {
        ProgressHUD::dismiss();
        server->stop();
    }

    int requestsTo(const std::string& path) const {
        int count = 0;
        for (const auto& request : server->requests()) count += request.path == path;
        return count;
    }
    const testshop::ReceivedRequest* lastRequestTo(const std::string& path) const {
        static testshop::ReceivedRequest last;
        bool found = false;
        for (const auto& request : server->requests())
            if (request.path == path) last = request, found = true;
        return found ? &last : nullptr;
    }
    std::vector<testshop::AddressRecord> storedAddresses(std::int64_t cusNo = kCustomer) {
        return server->state().addresses.list(cusNo);
    }
    static std::string overlayText() { return ProgressHUD::isVisible() ? ProgressHUD::status() : std::string(); }

    bool waitFor(const std::function<bool()>& condition) {
        bool ok = driver.runUntil(condition, 20);
        host.runPending();
        return ok;
    }
    void tapText(const std::string& text) {
        auto result = driver.tapText(text);
        ASSERT_TRUE(result) << text << ": " << result.message;
        host.advance(0.5);
    }
    template <class Board>
    std::shared_ptr<Board> top() const {
        return std::dynamic_pointer_cast<Board>(nav->topViewController());
    }

    HeadlessHost host;
    UIDriver driver{host};
    std::unique_ptr<testshop::TestShopServer> server;
    std::shared_ptr<VLBaseBoard> root = std::make_shared<VLBaseBoard>();
    std::shared_ptr<UINavigationController> nav;
};
