// Boards a person opens and leaves again go with their views: nothing the app keeps for the
// whole run (the tabs, shared services, timers, notifications, pictures on their way) holds
// a board once it is popped, whether its replies came in or it was left before they did.

#include "JourneyFixture.h"

#include "AppCore/My/VLMyBoard.h"
#include "AppCore/News/VLNewsBoard.h"
#include "AppCore/News/VLNewsCell.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLMessageBell.h"
#include "Catalogue/Search/VLSearchText.h"
#include "uikit/LiveCounts.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIViewController.h"

namespace {

class PoppedBoardsTest : public JourneyTest {
protected:
    std::shared_ptr<UIViewController> topBoard() const { return delegate->selectedNavigationController()->topViewController(); }
    std::string topTitle() const { return topBoard()->title(); }

    // The board's own back item, as a person goes back.
    void back() {
        auto board = topBoard();
        std::shared_ptr<UIView> button;
        for (auto& item : board->navigationItem()->leftBarButtonItems())
            if (item->customView()) button = item->customView();
        ASSERT_TRUE(button) << board->className() << " has no back item";
        tapView(button);
        host.advance(1);
    }
    void showText(const std::string& text) {
        auto view = driver.findByText(text);
        ASSERT_TRUE(view) << text;
        driver.scrollTo(view);
        host.advance(0.5);
        tapText(text);
    }
    // Back to the board that was on top, then time for animations, timers and late replies:
    // every board opened since is gone, and as many boards live as before.
    void expectAllGone(const std::vector<std::weak_ptr<UIViewController>>& opened, long boardsBefore,
                       const std::string& what) {
        waitFor([] { return benchSettled(); });
        host.advance(5);
        waitFor([] { return benchSettled(); });
        host.advance(1);
        for (auto& board : opened) {
            auto kept = board.lock();
            EXPECT_FALSE(kept) << what << ": " << (kept ? kept->className() : "") << " still lives after it was popped";
        }
        EXPECT_EQ(LiveCounts::boards(), boardsBefore) << what;
    }
    static bool benchSettled() { return HTTPEngine::shared().activeCount() == 0; }
};

TEST_F(PoppedBoardsTest, BoardsOfTheMyTabGoWhenLeft) {
    tapText("我的");
    std::shared_ptr<VLMyBoard> my;
    settle([&] { return (my = top<VLMyBoard>()) != nullptr; });
    ASSERT_TRUE(my);
    struct Case {
        const char* row;     // on the "my" board
        const char* onward;  // a row of the board it opens, or nothing
        const char* loaded;  // part of a text shown once the shop has answered, or nothing
    } cases[] = {
        {"我的订单", nullptr, "订单编号"},  {"我的抵用券", nullptr, nullptr}, {"我的收藏", nullptr, "￥"},
        {"我的浏览记录", nullptr, nullptr}, {"地址管理", "添加新地址", "王小维"}, {"设置", "用户反馈", nullptr},
        {"关于我们", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        long boardsBefore = LiveCounts::boards();
        std::vector<std::weak_ptr<UIViewController>> opened;
        showText(c.row);
        settle([&] { return topBoard() != my && (!c.loaded || driver.findByTextContaining(c.loaded)); });
        opened.push_back(topBoard());
        if (c.onward) {
            auto middle = topBoard();
            showText(c.onward);
            settle([&] { return topBoard() != middle; });
            opened.push_back(topBoard());
            back();
        }
        back();
        ASSERT_EQ(top<VLMyBoard>(), my);
        expectAllGone(opened, boardsBefore, c.row);
    }
}

TEST_F(PoppedBoardsTest, SearchGoodsPageReviewsAndMessagesGoWhenLeft) {
    auto home = delegate->homeBoard();
    settle([&] { return home->slidingMenus().size() > 1; });
    long boardsBefore = LiveCounts::boards();
    std::vector<std::weak_ptr<UIViewController>> opened;

    // A word searched, a goods page from the list, its reviews; then back to the home tab.
    tapView(home->searchField());
    settle([&] { return home->searchView() != nullptr; });
    ASSERT_TRUE(driver.type("奶粉\n"));
    std::shared_ptr<VLSearchShopBoard> list;
    settle([&] { return (list = top<VLSearchShopBoard>()) && !list->goods().empty(); });
    ASSERT_TRUE(list);
    opened.push_back(list);
    tapText(list->goods()[0]->name);
    std::shared_ptr<VLShopDetailsBoard> goods;
    settle([&] { return (goods = top<VLShopDetailsBoard>()) && goods->commentArray().size() > 0; });
    ASSERT_TRUE(goods);
    opened.push_back(goods);
    ASSERT_TRUE(driver.scrollToText(goods->tableView(), "查看全部评论"));
    goods.reset();
    tapText("查看全部评论");
    settle([&] { return topBoard() != opened.back().lock(); });
    opened.push_back(topBoard());
    list.reset();
    for (int i = 0; i < 3; ++i) back();
    ASSERT_EQ(topBoard(), home);
    expectAllGone(opened, boardsBefore, "search");

    // A message from the message centre (one board for the whole run, which stays).
    opened.clear();
    auto centre = VLNewsBoard::sharedInstance();
    boardsBefore = LiveCounts::boards();
    auto bells = driver.findAllOfType<VLMessageBell>();
    ASSERT_FALSE(bells.empty());
    tapView(bells.front());
    settle([&] { return topBoard() == centre && !centre->newsArray().empty(); });
    ASSERT_EQ(topBoard(), centre);
    auto rows = driver.findAllOfType<VLNewsCell>();
    ASSERT_FALSE(rows.empty());
    tapView(rows.back());
    settle([&] { return topBoard() != centre; });
    opened.push_back(topBoard());
    back();
    back();
    ASSERT_EQ(topBoard(), home);
    expectAllGone(opened, boardsBefore, "messages");
}

}  // namespace
