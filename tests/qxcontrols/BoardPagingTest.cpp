/*
 * Checks the paging table board and its refresh controls: the order of its set-up hooks, the pages
 * its header and footer ask for, the texts they show while dragged, how no-more-data ends, how
 * popBoard leaves modal and pushed boards, a standalone QXTableView, and the last-updated wording.
 * The fixture's board records each requested page in asked and takes replies through answer;
 * host.runPending and host.advance move the main queue and clock so every step can be checked in
 * turn.
 */
#include "BoardTestSupport.h"
#include "QXControls/Utils/QXTableViewBoard/QXTableView.h"
#include "kits/refresh/RefreshLastUpdated.h"
#include "kits/refresh/UIScrollView+Refresh.h"
#include "foundation/DateFormatter.h"
#include "foundation/UserDefaults.h"
#include "uikit/UINavigationBar.h"

namespace {

// Records what a board can see of itself inside its set-up hooks.
class HookedBoard : public QXTableViewBoard {
public:
    std::vector<std::string> calls;
    // Calls the base first, then records whether the table exists yet and whether the bar is
    // opaque at that moment.
    void commonInit() override {
        QXTableViewBoard::commonInit();
        calls.push_back(std::string("commonInit table=") + (tableView() ? "yes" : "no") +
                        " opaque=" + (navigationController()->navigationBar()->isTranslucent() ? "no" : "yes"));
    }
    // Does not call the base; adds an overlay so the test can see where the table is later
    // inserted relative to views the hooks added.
    void setUpSubViews() override {
        calls.push_back(std::string("setUpSubViews table=") + (tableView() ? "yes" : "no"));
        overlay = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
        view()->addSubview(overlay);
    }
    std::shared_ptr<UIView> overlay;
};

// Both hooks run before the table is made, and the bar is opaque during commonInit yet translucent
// once loading is done; the page index starts at 1.
TEST_F(BoardTest, LoadRunsTheHooksBeforeTheTableExists) {
    auto hooked = std::make_shared<HookedBoard>();
    nav = UINavigationController::initWithRootViewController(hooked);
    host.window()->setRootViewController(nav);
    host.runPending();
    EXPECT_EQ(hooked->calls, (std::vector<std::string>{"commonInit table=no opaque=yes", "setUpSubViews table=no"}));
    EXPECT_EQ(hooked->pageIndex(), 1);
    auto table = hooked->tableView();
    ASSERT_TRUE(table);
    EXPECT_TRUE(nav->navigationBar()->isTranslucent());
    // The first subview is the bottom-most, so the table sits behind the overlay.
    EXPECT_EQ(hooked->view()->subviews().front().get(), table.get());  // behind what the hooks added
    EXPECT_EQ(table->frame(), hooked->view()->bounds());
    EXPECT_EQ(table->dataSource().get(), static_cast<UITableViewDataSource*>(hooked.get()));
    // The defaults: no rows, and a default-style "Cell" when asked for one.
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(hooked->tableViewCellForRowAtIndexPath(*table, {0, 0})->reuseIdentifier(), "Cell");
}

TEST_F(BoardTest, HeaderAndFooterAskForTheRightPages) {
    // The first footer tap asks for page 2 and the second for page 3, although no rows came back
    // in between; autoRefreshing then asks for page 1 and resets the index to 1.
    showBoard(3);
    // A failed request: the owner reloads so that the controls stop spinning.
    ASSERT_TRUE(driver.tapText("点击或上拉加载更多"));
    board->reloadData();
    ASSERT_TRUE(driver.tapText("点击或上拉加载更多"));
    board->reloadData();
    board->autoRefreshing();
    host.runPending();
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{2, 3, 1}));
    EXPECT_EQ(board->pageIndex(), 1);
}

TEST_F(BoardTest, HeaderPullGoesThroughItsThreeTexts) {
    showBoard(3);
    auto header = refreshHeader(*board->tableView());
    ASSERT_TRUE(header);
    EXPECT_EQ(driver.findByText("最后更新：无记录").get(), header->lastUpdatedTimeLabel().get());
    // The table reaches under the translucent bar, so it rests one bar height down.
    const CGFloat restingTop = board->tableView()->contentInset().top;
    EXPECT_DOUBLE_EQ(restingTop, 64);
    EXPECT_DOUBLE_EQ(board->tableView()->contentOffset().y, -restingTop);

    press({180, 300});
    // Finger travel of 60 and then 180 in all gives about 30 and then 90 points of pull, so the
    // release point lies between those two.
    moveBy(60);  // the content follows half way past its edge: not far enough yet
    EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");
    EXPECT_GT(header->alpha(), 0.3);
    EXPECT_LT(header->alpha(), 1.0);
    moveBy(120);
    EXPECT_EQ(header->stateLabel()->text(), "松开立即刷新");
    lift();
    // Refreshing shows first; the loader is asked on the next turn of the main queue.
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据中...");
    EXPECT_TRUE(board->asked.empty());
    // The loader is asked only when the main queue runs.
    host.runPending();
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{1}));
    host.advance(1);
    // While refreshing, the header stays in view, so the content rests kHeight further down.
    EXPECT_DOUBLE_EQ(board->tableView()->contentOffset().y, -restingTop - RefreshHeader::kHeight);

    // The answer comes 9 h 5 min later, and the last-updated line takes that time.
    host.clock().set(host.clock().now() + 9 * 3600 + 5 * 60);
    board->answer(10);
    host.advance(1);
    EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");
    EXPECT_TRUE(driver.findByText("最后更新：今天 09:05"));
    EXPECT_DOUBLE_EQ(board->tableView()->contentOffset().y, -restingTop);
}

TEST_F(BoardTest, NoMoreDataStopsTheFooterUntilAPullDown) {
    showBoard(3);
    ASSERT_TRUE(driver.tapText("点击或上拉加载更多"));
    // After an answer of four rows the footer shows the end text, and tapping it asks for nothing
    // more.
    board->answer(4);
    EXPECT_TRUE(shows("已经全部加载完毕"));
    EXPECT_TRUE(driver.tapText("已经全部加载完毕"));
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{2}));

    // Only a pull down clears the end state: it asks for page 1, and after an answer of ten rows
    // the footer asks for page 2 again.
    ASSERT_TRUE(driver.drag({180, 200}, {180, 500}, 0.5, 10));
    board->answer(10);
    EXPECT_TRUE(shows("点击或上拉加载更多"));
    ASSERT_TRUE(driver.tapText("点击或上拉加载更多"));
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{2, 1, 2}));
}

TEST_F(BoardTest, ScrollingToTheEndLoadsMore) {
    showBoard(30);
    // A slow 300-point drag does not bring the end of 30 rows into view, so nothing is asked yet.
    press({180, 500});
    moveBy(-300);
    lift();
    host.advance(3);
    EXPECT_TRUE(board->asked.empty());  // the end is not in view yet
    // A fling carries the list to its end.
    ASSERT_TRUE(driver.drag({180, 600}, {180, 100}, 0.1, 5));
    host.advance(3);
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(shows("正在加载更多的数据..."));
}

TEST_F(BoardTest, AnEmptyListShowsNoFooter) {
    // With no rows the footer is hidden; reloading with rows shows it, and a plain table reload
    // with none hides it again.
    showBoard(0);
    EXPECT_FALSE(shows("点击或上拉加载更多"));
    board->items = {"一", "二"};
    board->reloadData();
    EXPECT_TRUE(shows("点击或上拉加载更多"));
    board->items.clear();
    board->tableView()->reloadData();
    EXPECT_FALSE(shows("点击或上拉加载更多"));
}

TEST_F(BoardTest, PullUpFooterFiresWhenReleasedPastItsHeight) {
    // A footer that does not load by itself waits below the content and fires only when released
    // past its height.
    showBoard(3, /*automaticFooter=*/false);
    EXPECT_FALSE(shows("上拉可以加载更多"));  // waits below the view
    press({180, 400});
    moveBy(-60);
    EXPECT_TRUE(shows("上拉可以加载更多"));
    moveBy(-190);
    EXPECT_TRUE(shows("松开立即加载更多"));
    lift();
    host.runPending();
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{2}));
    board->answer(2);
    EXPECT_TRUE(shows("已经全部加载完毕"));
}

TEST_F(BoardTest, AutoRefreshingWithoutAHeaderDoesNothing) {
    showBoard(3);
    // Without a header autoRefreshing asks nothing, and a hidden footer shows no end text even
    // after reloadDataWithNoMoreData(true).
    board->hidesRefreshHeader();
    board->autoRefreshing();
    host.runPending();
    EXPECT_TRUE(board->asked.empty());
    EXPECT_FALSE(driver.findByText("下拉可以刷新"));
    board->hidesRefreshFooter();
    board->cleanNoMoreDataState();
    board->reloadDataWithNoMoreData(true);
    EXPECT_FALSE(driver.findByText("已经全部加载完毕"));
}

TEST_F(BoardTest, PopBoardOfAPresentedBoardDismissesItsNavigationController) {
    showBoard(3);
    auto presented = std::make_shared<QXViewBoard>();
    // presentModalFrom gives the board its own navigation controller and transit type 1; popBoard
    // from its root dismisses that whole stack even with two boards pushed on it.
    presented->presentModalFrom(nav);
    host.advance(1);
    EXPECT_EQ(presented->transitType(), 1);
    auto modalNav = presented->navigationController();
    ASSERT_TRUE(modalNav);
    modalNav->pushViewController(std::make_shared<QXViewBoard>(), false);
    auto pushed = std::make_shared<QXViewBoard>();
    modalNav->pushViewController(pushed, false);
    host.advance(1);
    presented->popBoard();
    host.advance(1);
    EXPECT_FALSE(nav->presentedViewController());

    // A pushed board pops one; popToRoot goes back to the root; outside a navigation
    // controller nothing happens.
    auto second = std::make_shared<QXViewBoard>(), third = std::make_shared<QXViewBoard>();
    nav->pushViewController(second, false);
    nav->pushViewController(third, false);
    third->popBoard();
    host.advance(1);
    EXPECT_EQ(nav->topViewController(), second);
    second->popToRoot();
    host.advance(1);
    EXPECT_EQ(nav->topViewController(), board);
    // A board outside any navigation controller: the call only has to return.
    QXViewBoard().popBoard();
}

// A list view inside a board, paging itself.
TEST_F(BoardTest, TableViewPagesFromZero) {
    // A standalone table starts at page 0 and its first request of either kind is page 1, so
    // footer, footer, header asks for 1, 2, 1.
    struct Case {
        std::vector<const char*> actions;
        std::vector<std::int64_t> pages;
    } cases[] = {
        {{"footer"}, {1}},
        {{"header", "footer"}, {1, 2}},
        {{"footer", "footer", "header"}, {1, 2, 1}},
    };
    for (auto& c : cases) {
        auto table = std::make_shared<QXTableView>(CGRectMake(0, 0, 375, 600));
        EXPECT_EQ(table->pageIndex(), 0);
        std::vector<std::int64_t> pages;
        table->setRefreshingBlock([&](std::int64_t page) { pages.push_back(page); });
        table->showsRefreshHeader();
        table->showsRefreshFooter();
        for (std::string action : c.actions) {
            if (action == "header") table->autoRefreshing();
            else refreshFooter(*table)->beginRefreshing();
            // runPending lets the refreshing block run; the reload then returns both controls to
            // Idle before the next action.
            host.runPending();
            // Any reload, by anybody, ends the refreshing.
            table->reloadData();
            EXPECT_EQ(refreshHeader(*table)->state(), RefreshState::Idle);
            EXPECT_EQ(refreshFooter(*table)->state(), RefreshState::Idle);
        }
        EXPECT_EQ(pages, c.pages);
    }
}

TEST(RefreshLastUpdatedTest, TimeReadsByHowLongAgo) {
    const double now = 1765627200;  // 2025-12-13 12:00 UTC
    // UTC as the default zone, so the formatted hours match the UTC time given.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("UTC"));
    struct Case {
        double time;
        const char* shown;
    } cases[] = {
        {now - 3 * 3600 - 15 * 60, "今天 08:45"},
        {now - 13 * 3600, "12-12 23:00"},
        {now - 30 * 86400, "11-13 12:00"},  // the same day of another month is not today
        {now - 365 * 86400, "2024-12-13 12:00"},
    };
    for (auto& c : cases) EXPECT_EQ(RefreshLastUpdated::formatted(c.time, now), c.shown);
    // With the key removed there is no record, so the line says so.
    NSUserDefaults::standardUserDefaults().removeObjectForKey(RefreshLastUpdated::kDefaultsKey);
    EXPECT_EQ(RefreshLastUpdated::line(now), "最后更新：无记录");
    RefreshLastUpdated::record(now - 60);
    // Kept on disk: a fresh read of the defaults file finds it.
    NSUserDefaults reread(NSUserDefaults::standardUserDefaults().path());
    EXPECT_DOUBLE_EQ(reread.doubleForKey(RefreshLastUpdated::kDefaultsKey), now - 60);
    EXPECT_EQ(RefreshLastUpdated::line(now), "最后更新：今天 11:59");
}

}  // namespace
