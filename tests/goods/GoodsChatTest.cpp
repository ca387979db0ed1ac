// The goods page's "客服" opens the customer-service chat about that goods, told by its id,
// and its "more" menu is the app's drop-down menu.

#include "AppCore/News/VLRightBtnView.h"
#include "Catalogue/Search/VLSearchBoard.h"
#include "Catalogue/Search/VLSearchText.h"
#include "GoodsPageFixture.h"
#include "kits/chat/ChatService.h"
#include "kits/chat/ChatViewController.h"
#include "tests/support/Screenshots.h"
#include "uikit/UIButton.h"

namespace {

class GoodsChatTest : public GoodsPageTest {
protected:
    void TearDown() override {
        ChatService::shared().resetForTesting();
        GoodsPageTest::TearDown();
    }
};

TEST_F(GoodsChatTest, CustomerServiceIsToldTheGoodsByItsIdAndTypes) {
    auto& chat = ChatService::shared();
    chat.resetForTesting();
    chat.initWithSiteId("vlm1000", "key");
    chat.setServiceURL(server->webBaseURL());
    auto board = openGoods("1023");
    tapText("客服");
    host.advance(1);  // the push has ended
    auto screen = std::dynamic_pointer_cast<ChatViewController>(nav->topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return driver.findByTextContaining("您好") != nullptr; })) << "the chat opened";

    // The desk is told the goods id and the goods types; the page it comes from is a fixed
    // placeholder, not the goods.
    auto opened = lastRequestTo("/Chat/Open");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->field("SettingId"), VLAppConfig::sharedInstance().chatSettingsId());
    EXPECT_EQ(opened->field("GoodsId"), "1023");
    EXPECT_EQ(opened->field("AppGoodsType"), "1");
    EXPECT_EQ(opened->field("ClientGoodsType"), "1");
    EXPECT_EQ(opened->field("PageTitle"), "iMac");
    EXPECT_EQ(opened->field("PageUrl"), "http://shop.example.com/");
    EXPECT_FALSE(opened->hasField("GoodsTitle"));
    // No goods card and no goods link: the chat is the conversation alone.
    for (const char* text : {"小禾苗 热卖儿童成长奶粉", "¥323.90", "发送链接"}) {
        auto shown = driver.findByText(text);
        EXPECT_FALSE(shown && driver.isVisible(*shown)) << text;
    }
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("goods-chat.png")));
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
