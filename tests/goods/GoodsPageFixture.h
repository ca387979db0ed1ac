#pragma once
// The app on a headless 375 × 667 screen against a fresh demo shop for each test, signed
// in as the demo customer 10001 unless the test signs out, with a root board to open
// goods pages from.
//
// Demo goods the tests use: 1023 (two options, 经典款 1段 in stock and 有机款 1段 sold out;
// at most 5 per customer; parameters, a gift, coupons and 12 reviews) and 1006 (no options).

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
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "ShopState.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "testing/UIDriver.h"
#include "uikit/UIApplication.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"

class GoodsPageTest : public ::testing::Test {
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

    void signOut() {
        FKUserHelper::signOut();
        host.runPending();
        ASSERT_EQ(FKUser::sharedInstance()->userid(), 0);
    }

    // Pushes the page of the goods and waits for its detail and its reviews.
    std::shared_ptr<VLShopDetailsBoard> openGoods(const std::string& id) {
        auto goods = std::make_shared<VLShopping>();
        goods->product_ID = id;
        auto board = std::make_shared<VLShopDetailsBoard>();
        board->setShop(goods);
        nav->pushViewController(board, false);
        host.runPending();
        EXPECT_TRUE(waitFor([&] { return !goods->name.empty() && !board->commentArray().empty(); }));
        host.advance(0.5);
        return board;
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
    static std::string overlayText() { return ProgressHUD::isVisible() ? ProgressHUD::status() : std::string(); }

    bool waitFor(const std::function<bool()>& condition) {
        bool ok = driver.runUntil(condition, 20);
        host.runPending();
        return ok;
    }
    // Waits for the overlay to say the text (a reply arrived).
    bool waitForOverlay(const std::string& text) {
        return waitFor([&] { return overlayText() == text; });
    }
    void tap(const std::shared_ptr<UIView>& view) {
        auto result = driver.tap(view);
        ASSERT_TRUE(result) << result.message;
        host.advance(0.05);
    }
    void tapText(const std::string& text) {
        auto result = driver.tapText(text);
        ASSERT_TRUE(result) << text << ": " << result.message;
        host.advance(0.05);
    }
    template <class Board>
    std::shared_ptr<Board> top() const {
        return std::dynamic_pointer_cast<Board>(nav->topViewController());
    }
    void screenshot(const char* name) {
        if (std::getenv("VELMORA_KEEP_SCREENSHOTS")) driver.writeScreenshot(std::string("/tmp/") + name + ".png");
    }

    HeadlessHost host;
    UIDriver driver{host};
    std::unique_ptr<testshop::TestShopServer> server;
    std::shared_ptr<VLBaseBoard> root = std::make_shared<VLBaseBoard>();
    std::shared_ptr<UINavigationController> nav;
};
