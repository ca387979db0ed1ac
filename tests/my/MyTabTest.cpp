/*
 * Checks the "my" tab board as the fixture mounts it. It covers the header and where each row
 * leads, both signed out and signed in, and the phone rows handing telprompt URLs to the
 * application. It also checks the header picture stretching on a pull, and the about row loading a
 * static page. Rows are reached through tapRow, and each visit returns with backToMy so the next
 * row starts from the tab.
 */
#include "MyTabFixture.h"

#include "AppCore/My/VLMyCollectionBoard.h"
#include "AppCore/My/VLMyShopHistoryBoard.h"
#include "AppCore/Profile/QNUserInfoBoard.h"
#include "AppCore/Settings/QSSettingBoard.h"
#include "AppCore/Web/VLWebViewBoard.h"
#include "foundation/NSURL.h"
#include "foundation/NSURLRequest.h"
#include "Orders/Address/VLAddressBoard.h"
#include "Orders/OrderList/VLMyOrderBoard.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIImage.h"
#include "tests/support/Screenshots.h"

namespace {

TEST_F(MyTabTest, SignedOutTheHeaderAsksForASignInAndOwnRecordsOpenTheLoginBoardOnly) {
    signedOut();
    // The board is told it appears again, so it re-reads the now-missing user.
    my->viewWillAppear(false);
    host.advance(0.5);
    EXPECT_EQ(headerName(), "点击登录");
    // The bar over the header carries no title; the tab's own item names the tab.
    EXPECT_FALSE(driver.findByText("我的"));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("my_tab_signed_out.png")));

    // Each personal-record row leads to the login board instead of its own board.
    for (const char* title : {"我的订单", "我的抵用券", "我的收藏", "我的浏览记录", "地址管理"}) {
        tapRow(title);
        EXPECT_TRUE(top<QNLoginBoard>()) << title;
        backToMy();
    }
    // Service rows need nobody.
    tapRow("设置");
    EXPECT_TRUE(top<QSSettingBoard>());
    backToMy();

    // Signing in from a record row comes back to the tab, not to the record.
    tapRow("我的收藏");
    auto login = top<QNLoginBoard>();
    ASSERT_TRUE(login);
    login->userName()->setText("13800138000");
    login->userPass()->setText("velmora123");
    login->onLoginAction();
    // After signing in, the stack pops back to the tab instead of opening the favourites.
    ASSERT_TRUE(waitFor([&] { return nav->topViewController() == my; })) << overlayText();
    host.advance(1);
    EXPECT_EQ(FKUser::sharedInstance()->userid(), kCustomer);
    EXPECT_EQ(headerName(), "小维");
}

TEST_F(MyTabTest, SignedInTheHeaderShowsTheNicknameAndEveryRowOpensItsBoard) {
    host.advance(1);
    EXPECT_EQ(headerName(), "小维");
    // The avatar comes from the shop in place of the default picture.
    auto avatar = my->userInfoCell()->icon();
    // The avatar address is the shop's web base plus the relative path of the customer's picture.
    EXPECT_EQ(imageURL(*avatar), server->webBaseURL() + "images/avatar-xiaowei.png");
    // Waits for the download to replace the default picture.
    EXPECT_TRUE(waitFor([&] { return avatar->image() && avatar->image() != UIImage::imageNamed("默认头像"); }));
    EXPECT_TRUE(driver.findByText("电话客服          400-820-6688"));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("my_tab_signed_in.png")));

    // The row's text and the pushed board's title differ for some rows, as with "我的抵用券" opening
    // "抵用券".
    struct Case {
        const char* row;
        std::string title;
    } cases[] = {
        {"我的订单", "我的订单"},     {"我的抵用券", "抵用券"}, {"我的收藏", "我的收藏"},
        {"我的浏览记录", "我的浏览记录"}, {"地址管理", "地址管理"}, {"设置", "设置"},
        {"关于我们", "关于我们"},
    };
    for (auto& c : cases) {
        tapRow(c.row);
        EXPECT_NE(nav->topViewController(), my) << c.row;
        EXPECT_EQ(topTitle(), c.title) << c.row;
        if (std::string(c.row) == "地址管理") {
            EXPECT_TRUE(top<VLAddressBoard>());
        }
        if (std::string(c.row) == "我的订单") {
            EXPECT_TRUE(top<VLMyOrderBoard>());
        }
        backToMy();
    }
    // Cleared, so only the two phone taps below are counted.
    UIApplication::sharedApplication()->clearOpenedURLs();
    tapRow("电话客服          400-820-6688");
    tapRow("客服监督电话   021-6088-1234");
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs(),
              (std::vector<std::string>{"telprompt://400-820-6688", "telprompt://021-6088-1234"}));
    // Phone rows push no board.
    EXPECT_EQ(nav->topViewController(), my);

    // The avatar opens the profile.
    ASSERT_TRUE(driver.tap(my->userInfoCell()->userButton()));
    host.advance(0.5);
    EXPECT_TRUE(top<QNUserInfoBoard>());
}

TEST_F(MyTabTest, PullingPastTheHeaderStretchesItsPictureAndLettingGoRestoresIt) {
    auto table = my->tableView();
    auto bg = my->userInfoCell()->bg();
    struct Case {
        double offset;
        CGRect picture;
        double contentY;
    } cases[] = {
        {-136, CGRectMake(0, 0, 375, 200), -32},
        {-100, CGRectMake(0, 0, 375, 200), -50},
        {-250, CGRectMake(-46.875, 0, 468.75, 250), 0},
        {-200, CGRectMake(0, 0, 375, 200), 0},
    };
    // The cases fit a content view that moves at half the pull until offset -200: at -136 it sits
    // at (-136 + 200) × -0.5 = -32. Past -200 the picture grows by the excess and keeps its
    // aspect. At -250 it is 250 high and 375 × 250 / 200 = 468.75 wide, centred at x -46.875.
    for (auto& c : cases) {
        table->setContentOffset(CGPointMake(0, c.offset));
        EXPECT_EQ(bg->frame(), c.picture) << c.offset;
        EXPECT_DOUBLE_EQ(my->userInfoCell()->contentView()->frame().origin.y, c.contentY) << c.offset;
    }
    // While another board covers the tab, scrolls leave the header alone.
    tapRow("设置");
    // A pull deeper than any case above leaves the picture at its resting frame.
    table->setContentOffset(CGPointMake(0, -300));
    EXPECT_EQ(bg->frame(), CGRectMake(0, 0, 375, 200));
}

}  // namespace

namespace {

TEST_F(MyTabTest, TheAboutRowLoadsTheAboutPageOfTheStaticPageHostAsItIs) {
    // Points the static page host at the test server, so the page's address is that host plus
    // "wap/aboutus1.html".
    VLAppConfig::sharedInstance().setStaticPageHost(server->pageBaseURL());
    tapRow("关于我们");
    auto about = top<VLWebViewBoard>();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->title(), "关于我们");
    ASSERT_TRUE(waitFor([&] { return about->webView()->request() && !about->webView()->isLoading(); }));
    EXPECT_EQ(about->webView()->request()->URL()->absoluteString(), server->pageBaseURL() + "wap/aboutus1.html");
    // Even after the page has loaded, the board keeps its own title.
    EXPECT_EQ(about->title(), "关于我们") << "the page's own title";
    host.advance(0.5);
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("about_page.png")));
}

}  // namespace
