#pragma once
// The app on a headless 375 × 667 screen against a fresh demo shop for each test (web API,
// static pages, the chat service), signed in as the demo customer 10001, with a root board
// to open screens from, and a loopback page server whose pages carry tall links so a tap
// lands on one: the n-th link (from 0) spans y 64 + 100n to 64 + 100(n + 1) on screen.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../net/LocalServer.h"
#include "ShopState.h"
#include "foundation/RunLoop.h"
#include "kits/chat/ChatService.h"
#include "tests/support/SignedInShopFixture.h"
#include "uikit/UIApplication.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationItem.h"

// A page of tall links, one per address, each showing its label.
inline std::string linkPage(const std::string& title, const std::vector<std::pair<std::string, std::string>>& links) {
    std::string html = "<html><head><title>" + title + "</title></head><body style=\"margin:0\">";
    for (auto& [href, label] : links)
        html += "<a href='" + href + "' style=\"display:block;height:100px\">" + label + "</a>";
    return html + "</body></html>";
}

class MessagesTest : public SignedInShopTest {
protected:
    // The tests sign in with signIn() where they need a customer.
    MessagesTest() { startSignedOut(); }

    void SetUp() override {
        SignedInShopTest::SetUp();
        if (HasFatalFailure()) return;
        auto& config = VLAppConfig::sharedInstance();
        config.setStaticPageHost(server->pageBaseURL());
        config.setChatServiceBase(server->webBaseURL());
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
    }
    void TearDown() override {
        ChatService::shared().resetForTesting();
        SignedInShopTest::TearDown();
    }

    bool waitForText(const std::string& text) {
        return waitFor([&] { return driver.findByText(text) != nullptr; });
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

    LocalServer pages;
};
