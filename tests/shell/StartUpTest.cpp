// Start-up: what reaches the server, the five tabs, the launch overlay above them and the
// live tab's coming-soon page.

#include "ShellFixture.h"

#include <algorithm>
#include <filesystem>

#include "AppCore/AppDelegate/VLGroupBoard.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/My/VLMyBoard.h"
#include "Catalogue/Classification/VLClassificationBoard.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Orders/Cart/VLShopBoard.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "kits/monitor/EventLog.h"
#include "uikit/UIImageView.h"
#include "uikit/UITabBarItem.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Launches, lets every request finish, then checks that only the version request reached the shop;
// the find-goods tab's /Class/More request must wait until that tab is first tapped.
TEST_F(ShellTest, StartUpAsksTheServerForTheVersionAndShowsTheScreenSize) {
    launch();
    // Only the shown tab loads its boards; the find-goods tab asks for its classes when it
    // is first shown.
    driver.runUntil([&] { return HTTPEngine::shared().activeCount() == 0; });
    // requestedPaths() drops the home tab's feed and class paths, so any other request made during
    // launch breaks this equality.
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/Version/ios"}));
    // Runs the clock 3.8 s past launch so the overlay is gone; until then taps land on the overlay
    // and tapText fails.
    passLaunchOverlay();
    ASSERT_TRUE(driver.tapText("找好货"));
    // On failure the message prints every non-home path the shop saw.
    ASSERT_TRUE(driver.runUntil([&] { return requestsTo("/Class/More") == 1; })) << ::testing::PrintToString(requestedPaths());
    // The screen helper reports the headless host's window size, the same 375 × 667 that the
    // overlay's frame is checked against later.
    EXPECT_EQ(VLScreen::share().width(), 375);
    EXPECT_EQ(VLScreen::share().height(), 667);
    EXPECT_TRUE(host.window()->backgroundColor()->isEqual(*UIColor::whiteColor()));
    // The settings model loaded (and so wrote) its file on the way.
    EXPECT_TRUE(std::filesystem::exists(QNSettingModel::sharedInstance()->plistPath()));
}

// EventLog is reset in SetUp, so the "start" records counted here come only from this launch, in
// the order the kits were started.
TEST_F(ShellTest, StartUpSetsUpTheKitsMonitorFirstAnalyticsLast) {
    launch();
    auto& config = VLAppConfig::sharedInstance();
    std::vector<std::string> started;
    // Records of any other kind are skipped, so only the kits' start order is compared.
    for (const auto& record : EventLog::shared().records())
        if (record["kind"].text() == "start") started.push_back(record["name"].text());
    EXPECT_EQ(started, (std::vector<std::string>{"monitor", "analytics"}));
    EXPECT_EQ(CrashMonitor::shared().appID(), config.monitorId());
    EXPECT_EQ(CrashMonitor::shared().appID().size(), 36u);
    EXPECT_EQ(AnalyticsClient::shared().configuration().appKey, config.analyticsAppKey());
    EXPECT_EQ(AnalyticsClient::shared().configuration().channelId, "App Store");

    auto& share = URLSchemeShareLibrary::shared();
    EXPECT_EQ(share.qqAppId(), config.qqAppId());
    EXPECT_EQ(share.weiboAppKey(), config.weiboAppKey());
    EXPECT_EQ(share.weChatAppId(), config.weChatAppId());

    EXPECT_TRUE(ChatService::shared().isInitialized());
    EXPECT_FALSE(ChatService::shared().isLinkCardEnabled());
    EXPECT_EQ(ChatService::shared().siteId(), config.chatSiteId());

    EXPECT_EQ(PushClient::shared().registeredTypes(), 7u);
}

// A kept password sign-in plus a social token under kUserDefaultsToken must each send one sign-in
// request at launch, with no tap.
TEST_F(ShellTest, KeptSignInsSignInSilentlyAtStartUp) {
    keepDemoSignIn();
    // SetUp's signOut removes this token again, so it cannot reach the next test's launch.
    NSUserDefaults::standardUserDefaults().setObject(Value("oQQ-demo-openid"), kUserDefaultsToken);
    launch();
    ASSERT_TRUE(driver.runUntil([&] {
        return requestsTo("/Account/Login") == 1 && requestsTo("/Account/JointLogin") == 1;
    })) << ::testing::PrintToString(requestedPaths());
    // Waits for the network to go idle, so a fourth request sent after the two sign-ins would
    // still show up in the paths.
    driver.runUntil([&] { return HTTPEngine::shared().activeCount() == 0; });
    auto paths = requestedPaths();
    // Sorted because the two sign-in requests may reach the shop in either order.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/Account/JointLogin", "/Account/Login", "/Version/ios"}));
    // Walks the unfiltered request list and checks that each sign-in carried the value kept before
    // launch.
    for (const auto& request : server_->requests()) {
        if (request.path == "/Account/JointLogin") {
            EXPECT_EQ(request.field("Openid"), "oQQ-demo-openid");
        }
        if (request.path == "/Account/Login") {
            EXPECT_EQ(request.field("Loginname"), "13800138000");
        }
    }
}

TEST_F(ShellTest, FiveTabsWithTheirTitlesImagesAndRootBoards) {
    launch();
    passLaunchOverlay();
    struct Tab {
        const char* title;
        const char* image;
        std::string rootClass;
    };
    const std::vector<Tab> expected{{"首页", "home", "VLHomeBoard"},
                                    {"找好货", "找好货", "VLClassificationBoard"},
                                    {"直播", "直播", "VLGroupBoard"},
                                    {"购物车", "shop", "VLShopBoard"},
                                    {"我的", "my", "VLMyBoard"}};
    ASSERT_EQ(tabs()->viewControllers().size(), expected.size());
    EXPECT_EQ(host.window()->rootViewController(), tabs());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        // Each tab is a navigation controller whose first board is its root; the cast yields null
        // for a board that is not a QXViewBoard, and the ASSERT then ends the whole test.
        auto root = std::dynamic_pointer_cast<QXViewBoard>(tab(i)->viewControllers().front());
        ASSERT_TRUE(root);
        EXPECT_EQ(root->className(), expected[i].rootClass);
        EXPECT_TRUE(root->isTop());
        EXPECT_FALSE(root->hidesBottomBarWhenPushed());
        auto item = root->tabBarItem();
        EXPECT_EQ(item->title(), expected[i].title);
        ASSERT_TRUE(item->image() && item->selectedImage());
        EXPECT_EQ(item->image()->name(), expected[i].image);
        // The selected picture's name is the plain one plus "_on", for example "home" and
        // "home_on".
        EXPECT_EQ(item->selectedImage()->name(), std::string(expected[i].image) + "_on");
        // Drawn pictures, not the missing-asset stand-in.
        EXPECT_FALSE(item->image()->isPlaceholder());
        EXPECT_FALSE(item->selectedImage()->isPlaceholder());
        EXPECT_TRUE(driver.findByText(expected[i].title));
    }
    EXPECT_EQ(delegate->homeBoard(), tab(0)->viewControllers().front());
    auto classification = std::dynamic_pointer_cast<VLClassificationBoard>(tab(1)->viewControllers().front());
    EXPECT_EQ(classification->type(), 1);
    // The bar's tint is the red 239/255, 46/255, 42/255 at full opacity.
    EXPECT_TRUE(tabs()->tabBar()->tintColor()->isEqual(*UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1)));
    EXPECT_EQ(tabs()->selectedIndex(), 0u);
    // Writes a file only when VELMORA_SHOTS names a folder.
    shoot("shell-home.png");

    // Every tab but the cart opens with a tap.
    for (std::size_t i : {1u, 2u, 4u, 0u}) {
        ASSERT_TRUE(driver.tapText(expected[i].title));
        EXPECT_EQ(tabs()->selectedIndex(), i);
    }
}

// Times here count from the moment launch() returns, because launch waits for the version reply
// that restarts the overlay's three seconds.
TEST_F(ShellTest, LaunchOverlayCoversTheTabsForThreeSecondsThenFades) {
    launch();
    auto overlay = delegate->launchingSreen();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->superview(), tabs()->view());
    // The overlay is the last subview of the tab bar controller's view, so it is drawn on top and
    // takes the taps meant for the tabs.
    EXPECT_EQ(tabs()->view()->subviews().back(), overlay);
    EXPECT_EQ(overlay->frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(QNLaunchScreen::launchImageName(CGSizeMake(375, 667)), "LaunchImage-667h");
    // A tab under the overlay cannot be reached.
    EXPECT_FALSE(driver.tapText("我的"));
    shoot("shell-launch.png");

    // At 2.9 s the overlay is still fully opaque.
    host.advance(2.9);
    EXPECT_EQ(overlay->alpha(), 1);
    host.advance(0.1);
    EXPECT_EQ(overlay->superview(), tabs()->view());  // fading
    // At 3.75 s the 0.8 s fade is still running, so the overlay stays attached.
    host.advance(0.75);
    EXPECT_TRUE(overlay->superview());
    // At 3.8 s, three seconds plus the 0.8 s fade, the overlay is removed and the tabs take taps
    // again.
    host.advance(0.05);
    EXPECT_FALSE(overlay->superview());
    EXPECT_TRUE(driver.tapText("我的"));
    EXPECT_EQ(tabs()->selectedIndex(), 4u);
}

TEST_F(ShellTest, LiveTabShowsItsComingSoonPictureCentred) {
    launch();
    passLaunchOverlay();
    ASSERT_TRUE(driver.tapText("直播"));
    auto board = std::dynamic_pointer_cast<VLGroupBoard>(tab(2)->topViewController());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->title(), "直播");
    EXPECT_TRUE(board->view()->backgroundColor()->isEqual(*UIColor::colorWithRed(245 / 255.0, 246 / 255.0, 247 / 255.0, 1)));
    auto pictures = driver.findAllOfType<UIImageView>();
    // Searches every image view on screen by its picture's name, since the board exposes no handle
    // to the picture.
    auto picture = std::find_if(pictures.begin(), pictures.end(), [](auto& view) {
        return view->image() && view->image()->name() == "敬请期待-直播";
    });
    ASSERT_NE(picture, pictures.end());
    EXPECT_FALSE((*picture)->image()->isPlaceholder());
    // Centred on the 375 × 667 screen: x = (375 − 134) / 2 = 120.5 and y = (667 − 182) / 2 =
    // 242.5.
    EXPECT_EQ((*picture)->frame(), CGRectMake((375 - 134) / 2.0, (667 - 182) / 2.0, 134, 182));
    EXPECT_TRUE(driver.isVisible(**picture));
    shoot("shell-live.png");
}

TEST_F(ShellTest, AClassificationTileOpensItsListOnTheFindGoodsTab) {
    launch();
    passLaunchOverlay();
    ASSERT_TRUE(driver.tapText("找好货"));
    auto classification = std::dynamic_pointer_cast<VLClassificationBoard>(tab(1)->topViewController());
    ASSERT_TRUE(classification);
    auto album = std::make_shared<VLAlbumModel>();
    album->title = "连衣裙";
    album->type = 30;
    // Calls the selection directly instead of tapping, so the check does not depend on the class
    // tiles the shop returns.
    classification->selectItem(album);
    // One second of clock lets the push animation finish before the stack is counted.
    host.advance(1);
    // The root board plus the pushed list gives two controllers.
    ASSERT_EQ(tab(1)->viewControllers().size(), 2u);
    EXPECT_EQ(tab(1)->topViewController()->title(), "连衣裙");
    EXPECT_FALSE(tabs()->isTabBarShown());
}

}  // namespace
