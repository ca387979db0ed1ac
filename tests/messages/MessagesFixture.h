#pragma once
// The app on a headless 375 × 667 screen against a fresh demo shop for each test (web API,
// static pages, the chat service), signed in as the demo customer 10001, with a root board
// to open screens from, and a loopback page server whose pages carry tall links so a tap
// lands on one: the n-th link (from 0) spans y 64 + 100n to 64 + 100(n + 1) on screen.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "../net/LocalServer.h"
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
#include "kits/chat/ChatService.h"
#include "kits/hud/ProgressHUD.h"
#include "testing/UIDriver.h"
#include "uikit/UIApplication.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

// A page of tall links, one per address, each showing its label.
inline std::string linkPage(const std::string& title, const std::vector<std::pair<std::string, std::string>>& links) {
    std::string html = "<html><head><title>" + title + "</title></head><body style=\"margin:0\">";
    for (auto& [href, label] : links)
        html += "<a href='" + href + "' style=\"display:block;height:100px\">" + label + "</a>";
    return html + "</body></html>";
}

class MessagesTest : public ::testing::Test {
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
        config.setImageHost(server->imageBaseURL());
        config.setStaticPageHost(server->pageBaseURL());
        config.setChatServiceBase(server->webBaseURL());
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
        UIApplication::sharedApplication()->clearOpenedURLs();

        auto& chat = ChatService::shared();
        chat.resetForTesting();
        chat.initWithSiteId(config.chatSiteId(), config.chatKey());
        chat.setServiceURL(config.chatServiceBase());

        pages.http().Get("/links.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                linkPage("链接页",
                         {{"/second.html", "去第二页"},
                          {"sms:10086", "发短信"},
                          {R"(vlm://{"ActionData":{"ActionType":40,"GoodsID":"1001","ProductID":1001},"ShowData":{"Title":"奶粉一罐"}})",
                           "看奶粉"},
                          {R"(vlm://{"ActionData":{"ActionType":50,"BrandID":"3"},"ShowData":{"Title":"品牌特卖"}})", "逛品牌"},
                          {"vlm://not-a-record", "坏链接"}}),
                "text/html; charset=utf-8");
        });
        pages.http().Get("/second.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>第二页</title><p>第二页的内容</p>", "text/html; charset=utf-8");
        });
        pages.http().Get("/untitled.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>没有标题</p>", "text/html; charset=utf-8");
        });
        pages.start();

        root->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(root);
        host.window()->setRootViewController(nav);
        host.runPending();
    }
    void TearDown() override {
        ProgressHUD::dismiss();
        ChatService::shared().resetForTesting();
        server->stop();
    }

    // Signs the demo customer in through the app, as the silent sign-in at start-up does.
    void signIn() {
        auto settings = QNSettingModel::sharedInstance();
        settings->setConsumer(0);
        settings->setUserName("13800138000");
        settings->setUserPass("velmora123");
        FKUser::sharedInstance()->resetForTesting();
        bool signedIn = false;
        FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { signedIn = true; });
        ASSERT_TRUE(waitFor([&] { return signedIn; })) << "the demo customer could not sign in";
        ASSERT_EQ(FKUser::sharedInstance()->userid(), kCustomer);
        server->clearRequests();
    }

    bool waitFor(const std::function<bool()>& condition) {
        bool ok = driver.runUntil(condition, 20);
        host.runPending();
        return ok;
    }
    bool waitForText(const std::string& text) {
        return waitFor([&] { return driver.findByText(text) != nullptr; });
    }
    void tapText(const std::string& text) {
        auto result = driver.tapText(text);
        ASSERT_TRUE(result) << text << ": " << result.message;
        host.advance(0.5);
    }
    // Taps the n-th link of a link page.
    void tapLink(int n) {
        ASSERT_TRUE(driver.tapPoint({120, 64 + 100.0 * n + 50}));
        host.advance(0.5);
    }
    // The left bar button of a board (after the spacer the frameworks put first).
    static std::shared_ptr<UIButton> leftButton(UIViewController& board) {
        for (auto& item : board.navigationItem()->leftBarButtonItems())
            if (auto button = std::dynamic_pointer_cast<UIButton>(item->customView())) return button;
        return nullptr;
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
    LocalServer pages;
    std::shared_ptr<VLBaseBoard> root = std::make_shared<VLBaseBoard>();
    std::shared_ptr<UINavigationController> nav;
};
