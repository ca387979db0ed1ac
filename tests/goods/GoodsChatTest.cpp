// The goods page's "客服" opens the customer-service chat about that goods, and its "more"
// menu is the app's drop-down menu.

#include "AppCore/News/VLRightBtnView.h"
#include "Catalogue/Search/VLSearchBoard.h"
#include "Catalogue/Search/VLSearchText.h"
#include "GoodsPageFixture.h"
#include "kits/chat/ChatService.h"
#include "kits/chat/ChatViewController.h"
#include "uikit/UIButton.h"

namespace {

class GoodsChatTest : public GoodsPageTest {
protected:
    void TearDown() override {
        ChatService::shared().resetForTesting();
        GoodsPageTest::TearDown();
    }
};

TEST_F(GoodsChatTest, CustomerServiceTalksAboutTheGoodsShown) {
    auto& chat = ChatService::shared();
    chat.resetForTesting();
    chat.initWithSiteId("vlm1000", "key");
    chat.setServiceURL(server->webBaseURL());
    auto board = openGoods("1023");
    tapText("客服");
    auto screen = std::dynamic_pointer_cast<ChatViewController>(nav->topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->opening().goods);
    EXPECT_EQ(screen->opening().goods->title, "小禾苗 热卖儿童成长奶粉");
    EXPECT_EQ(screen->opening().goods->price, "¥323.90");
    EXPECT_TRUE(driver.findByText("¥323.90")) << "the goods card";
    tapText("发送链接");
    EXPECT_TRUE(waitFor([&] { return driver.findByTextContaining("您咨询的「小禾苗 热卖儿童成长奶粉」") != nullptr; }));

    // Customer service's desk is told the goods id and the goods types on opening and
    // with the link.
    for (const char* path : {"/Chat/Open", "/Chat/Send"}) {
        auto request = lastRequestTo(path);
        ASSERT_TRUE(request) << path;
        EXPECT_EQ(request->field("GoodsId"), "1023") << path;
        EXPECT_EQ(request->field("AppGoodsType"), "1") << path;
        EXPECT_EQ(request->field("ClientGoodsType"), "1") << path;
    }
}

TEST_F(GoodsChatTest, TheMoreMenuIsTheAppsDropDownMenu) {
    auto board = openGoods("1023");
    tap(std::static_pointer_cast<UIView>(board->rightImageView()));
    auto menus = driver.findAllOfType<VLRightBtnView>();
    ASSERT_EQ(menus.size(), 1u);
    tapText("消息");
    EXPECT_TRUE(driver.findAllOfType<VLRightBtnView>().empty());
    EXPECT_EQ(nav->topViewController()->className(), "VLNewsBoard");
}

TEST_F(GoodsChatTest, TheMenusSearchOpensTheSearchBoard) {
    auto board = openGoods("1023");
    tap(std::static_pointer_cast<UIView>(board->rightImageView()));
    tapText("搜索");
    host.advance(1);
    EXPECT_TRUE(driver.findAllOfType<VLRightBtnView>().empty());
    auto search = std::dynamic_pointer_cast<VLSearchBoard>(nav->topViewController());
    ASSERT_TRUE(search);
    EXPECT_TRUE(waitFor([&] { return search->searchView() != nullptr; })) << "the hot words arrive";
    EXPECT_TRUE(driver.isVisible(*search->searchField()));
    nav->popViewControllerAnimated(false);
    host.runPending();
    EXPECT_EQ(nav->topViewController(), board);
}

}  // namespace
