// The "my" tab from the tab bar: its header shows through the navigation bar, and every
// board a row or the header opens lies under the bar with its whole height on the screen,
// as do the boards those open; back on the tab the header shows through again, and the
// other tabs keep their bar as it was.

#include "JourneyFixture.h"

#include "AppCore/My/VLMyBoard.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UINavigationItem.h"
#include "uikit/scroll/UITableView.h"
#include "../support/ImagePixels.h"

namespace {

class MyTabJourney : public JourneyTest {
protected:
    // The colour at a point of the navigation bar between its title and its right-hand items.
    RGBA barColour() {
        auto shot = driver.screenshot();
        return pixel(*shot, int(330 * shot->scale()), int(25 * shot->scale()));
    }
    static bool isWhite(RGBA p) { return p.r > 245 && p.g > 245 && p.b > 245; }
    static bool isHeaderRed(RGBA p) { return p.r > 180 && p.g < 120 && p.b < 120; }

    // Where the top board's view lies on the screen.
    CGRect topBoardOnScreen() {
        auto board = delegate->selectedNavigationController()->topViewController();
        return board->view()->convertRectToView(board->view()->bounds(), nullptr);
    }
    std::string topTitle() { return delegate->selectedNavigationController()->topViewController()->title(); }

    // A drag on the "my" list up to its end (its last rows rest behind the tab bar until
    // then) or down to its top, left to come to rest.
    void dragMyList(bool toEnd) {
        auto result = toEnd ? driver.drag({187, 560}, {187, 260}) : driver.drag({187, 260}, {187, 560});
        ASSERT_TRUE(result) << result.message;
        host.advance(2);
    }
    // The board's own back item, as a person goes back.
    void back() {
        auto board = delegate->selectedNavigationController()->topViewController();
        std::shared_ptr<UIView> button;
        for (auto& item : board->navigationItem()->leftBarButtonItems())
            if (item->customView()) button = item->customView();
        ASSERT_TRUE(button) << board->title() << " has no back item";
        tapView(button);
        host.advance(1);
    }
    // From the top of the screen, under the bar, to its bottom, as the board laid itself out.
    void expectFullScreen(const std::string& board) {
        CGRect shown = topBoardOnScreen();
        EXPECT_EQ(shown.minY(), 0) << board;
        EXPECT_EQ(shown.maxY(), host.window()->bounds().maxY()) << board;
        EXPECT_TRUE(isWhite(barColour())) << board << ": the bar shows its white background";
    }
};

TEST_F(MyTabJourney, BoardsOpenedFromTheTabLieUnderTheBarWithTheirBottomOnScreen) {
    tapText("我的");
    std::shared_ptr<VLMyBoard> my;
    settle([&] { return (my = top<VLMyBoard>()) && picturesInSight(1); });
    ASSERT_TRUE(my);
    step("my");
    EXPECT_TRUE(isHeaderRed(barColour())) << "the header shows through the bar";

    struct Case {
        const char* row;             // tapped on the "my" board; empty: the avatar
        const char* title;           // of the board it opens
        const char* onward;          // a row of that board opening one of that title, or nothing
        const char* bottom;          // shown at the board's foot, wholly on the screen
        const char* loaded;          // part of a text shown once the shop has answered
    } cases[] = {
        {"我的订单", "我的订单", nullptr, nullptr, "订单编号"},
        {"我的抵用券", "抵用券", nullptr, nullptr, nullptr},
        {"我的收藏", "我的收藏", nullptr, nullptr, "￥"},
        {"我的浏览记录", "我的浏览记录", nullptr, nullptr, nullptr},
        {"地址管理", "地址管理", nullptr, "添加新地址", "王小维"},
        {"设置", "设置", "用户反馈", nullptr, nullptr},
        {"关于我们", "关于我们", nullptr, nullptr, nullptr},
        {"", "个人信息", "昵称", nullptr, "小维"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dragMyList(*c.row != 0);
        if (*c.row) tapText(c.row);
        else tapView(my->userInfoCell()->icon());
        settle([&] {
            return topTitle() == c.title && (!c.loaded || driver.findByTextContaining(c.loaded)) && picturesInSight(0) &&
                   !ProgressHUD::isVisible();
        });
        ASSERT_EQ(topTitle(), c.title);
        step(c.title);
        expectFullScreen(c.title);
        if (c.bottom) {
            auto foot = driver.findByText(c.bottom);
            ASSERT_TRUE(foot);
            CGRect shown = foot->convertRectToView(foot->bounds(), nullptr);
            EXPECT_LE(shown.maxY(), host.window()->bounds().maxY()) << c.bottom << " reaches below the screen";
        }
        if (c.onward) {
            auto before = topBoardOnScreen();
            tapText(c.onward);
            settle([&] { return topTitle() == c.onward; });
            ASSERT_EQ(topTitle(), c.onward);
            step(c.onward);
            expectFullScreen(c.onward);
            back();
            EXPECT_EQ(topTitle(), c.title);
            EXPECT_EQ(topBoardOnScreen().minY(), before.minY()) << "back on " << c.title;
        }
        back();
        ASSERT_EQ(top<VLMyBoard>(), my);
        dragMyList(false);
        EXPECT_TRUE(isHeaderRed(barColour())) << "back on the tab, the header shows through the bar";
    }

    // Another tab keeps its bar; coming back, the header shows through again.
    tapText("首页");
    settle([] { return true; });
    step("home");
    EXPECT_TRUE(isWhite(barColour()));
    EXPECT_EQ(topBoardOnScreen().minY(), 0);
    tapText("我的");
    settle([] { return true; });
    EXPECT_TRUE(isHeaderRed(barColour()));
}

}  // namespace
