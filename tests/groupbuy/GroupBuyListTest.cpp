/*
 * Checks the group-buy list board against the demo shop: how the head row's countdown runs, stops
 * and reloads, how rows show each state and price, and how paging and the state button behave. The
 * fixture starts the shop's clock 90 s before GB010 opens and from then on moves it only through
 * advance(), one second at a time alongside the app's clock. open() pushes a fresh board and waits
 * for its first page. head(), figures() and titles() read the countdown cell that every test
 * checks.
 */
#include "../orders/SignedInFixture.h"

#include <atomic>
#include <vector>

#include "Promotions/GroupBuy/VLGroupBuyBoard.h"
#include "Promotions/GroupBuy/VLGroupBuyTimeCell.h"
#include "Promotions/GroupBuy/VLGroupGoodsCell.h"
#include "Promotions/GroupBuy/VLGroupListModel.h"
#include "ShopState.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "tests/support/Screenshots.h"

namespace {

// The group-buy list against the demo shop, whose clock moves with the app's: the demo's
// next group buy (GB010) opens 90 s after the shop loaded it and then runs for two hours.
class GroupBuyListTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        // A fatal failure in the base SetUp leaves nothing to set up against, so stop before
        // touching the server.
        if (HasFatalFailure()) return;
        start = host.clock().now();
        // Assumes the demo shop always holds GB010; find() is dereferenced without a check.
        auto opensAt = server->state().groupBuys.find("GB010")->beginTime;
        // Putting the shop 90 s before the opening is why the head's first count reads 0:1:30.
        shopNow = opensAt - 90;
        // From here the shop's clock reads shopNow, so shop time stands still unless advance()
        // moves it.
        server->state().setClock([this] { return shopNow.load(); });
    }
    // Both clocks on by whole seconds, one tick at a time.
    void advance(int seconds) {
        // Stepping one second at a time lets each of the board's one-second ticks see the shop
        // clock one second further on, as a real clock would.
        for (int i = 0; i < seconds; ++i) {
            shopNow += 1;
            host.advance(1.0);
        }
    }
    // The list pushed, once its first page of `rows` group buys has come.
    std::shared_ptr<VLGroupBuyBoard> open(std::size_t rows = 10) {
        auto board = std::make_shared<VLGroupBuyBoard>();
        nav->pushViewController(board, false);
        // Runs the push and lets the board send its first list request before the wait begins.
        host.runPending();
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a value; on timeout the board is still returned with fewer rows.
        EXPECT_TRUE(waitFor([&] { return board->groupListModelArr().size() == rows; }));
        return board;
    }
    std::shared_ptr<VLGroupBuyTimeCell> head(const std::shared_ptr<VLGroupBuyBoard>& board) {
        // The countdown cell is row 0 of section 0; the cast gives null when that row is not a
        // time cell.
        return std::dynamic_pointer_cast<VLGroupBuyTimeCell>(
            board->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    }
    static std::string figures(const std::shared_ptr<VLGroupBuyTimeCell>& cell) {
        std::string shown;
        // Joins the hours, minutes and seconds labels with colons, unpadded, so 90 s left reads
        // 0:1:30.
        for (long tag : {VLGroupBuyTimeCell::kHoursTag, VLGroupBuyTimeCell::kMinutesTag, VLGroupBuyTimeCell::kSecondsTag})
            shown += (shown.empty() ? "" : ":") + std::dynamic_pointer_cast<UILabel>(cell->viewWithTag(tag))->text();
        return shown;
    }
    static std::string titles(const std::shared_ptr<VLGroupBuyTimeCell>& cell) {
        // The begin-time label and the countdown label, joined by a bar.
        return cell->begainLab()->text() + "|" + cell->countDownLab()->text();
    }

    double start = 0;
    // Atomic because the shop's clock callback set in SetUp reads it.
    std::atomic<std::int64_t> shopNow{0};
};

TEST_F(GroupBuyListTest, TheHeadCountsDownToTheOpeningThenReloadsAndLeadsWithTheNext) {
    auto board = open();
    ASSERT_TRUE(board);
    auto cell = head(board);
    ASSERT_TRUE(cell);
    // The begin hour and minute come from the shown record, so the expected titles need no fixed
    // time.
    const auto hourAndMinute = *board->currentModel()->beginHourAndMinute();
    EXPECT_EQ(board->currentModel()->groupID, "GB010");
    EXPECT_EQ(titles(cell), hourAndMinute + "\n即将开团|距离团购开始");
    // The daily fresh-time line uses only the first two characters, the hour, of the hour and
    // minute.
    EXPECT_EQ(cell->freshTime()->text(), "每日" + hourAndMinute.substr(0, 2) + "点 准时上新");
    // A fifth of a second lets the reply be drawn without reaching a one-second tick.
    host.advance(0.2);
    EXPECT_EQ(figures(cell), "0:1:30");
    EXPECT_TRUE(driver.findByText("暂未开启"));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("groupbuy-list.png")));

    // The first tick after the reply shows the record's own seconds, then one less a tick.
    advance(1);
    // The first tick shows the record's 90 s unchanged, and the second shows 89.
    EXPECT_EQ(figures(cell), "0:1:30");
    advance(1);
    EXPECT_EQ(figures(cell), "0:1:29");
    // Clears earlier requests so the count below holds only the reload that follows the opening.
    server->clearRequests();
    // 89 more ticks, 91 in all, bring GB010's count to zero.
    advance(89);
    EXPECT_EQ(titles(cell), "团购开始|团购开始");
    EXPECT_EQ(figures(cell), "0:0:0");
    // GB010 is open now, so the next to open (GB011, 30 minutes after the load) leads.
    ASSERT_TRUE(waitFor([&] { return board->currentModel()->groupID == "GB011"; }));
    // Exactly one list request: reaching the opening reloads the list once and does not keep
    // asking.
    EXPECT_EQ(requestsTo("/Activity/GroupByList"), 1);
    advance(1);
    // The reload came 91 s after the load, so GB011 has 1800 − 91 = 1709 s left. That reads
    // 0:28:29, again unchanged on the first tick.
    EXPECT_EQ(figures(cell), "0:28:29");
    // Skips the five characters of GB011's hour and minute and checks the rest of the
    // before-opening titles.
    EXPECT_EQ(titles(cell).substr(5), "\n即将开团|距离团购开始");
    (void)driver.scrollToText(board->tableView(), "已有0人参团");
    EXPECT_TRUE(driver.findByText("助力参团")) << "GB010 now collects assists";
}

// With 3 s left on an open group buy, the head counts 3, 2, 1 and then shows the end. It stays at
// 0:0:0 and sends no reload request.
TEST_F(GroupBuyListTest, AnOpenGroupBuyThatEndsShowsItsEndAndAsksForNothing) {
    server->scriptReply("/Activity/GroupByList",
                        {R"({"Code":200,"Message":"","Data":[{"GroupID":"GB001","Product_ID":"1017","Name":"奶粉",)"
                         R"("NeedNum":5,"JoinNum":2,"TStatus":1,"Seconds":3,"GroupPrice":"50.90","MarketPrice":"89.00"}]})"});
    auto board = open(1);
    ASSERT_EQ(board->groupListModelArr().size(), 1u);
    auto cell = head(board);
    ASSERT_TRUE(cell);
    server->clearRequests();
    std::vector<std::string> shown;
    for (int i = 0; i < 7; ++i) {
        advance(1);
        shown.push_back(titles(cell) + " " + figures(cell));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"正在团购|距离团购结束 0:0:3", "正在团购|距离团购结束 0:0:2",
                                               "正在团购|距离团购结束 0:0:1", "团购结束|团购结束 0:0:0",
                                               "团购结束|团购结束 0:0:0", "团购结束|团购结束 0:0:0",
                                               "团购结束|团购结束 0:0:0"}))
        << "the count does not start again after the end";
    EXPECT_EQ(requestsTo("/Activity/GroupByList"), 0);
}

// A negative Seconds never counts: every state shows 0:0:0 and its own titles at each tick, and
// never asks again. The goods row still shows each state's count and button.
TEST_F(GroupBuyListTest, NegativeSecondsShowNoTimeLeftAndTheTitlesOfTheState) {
    struct Case {
        int state;
        const char* titles;  // of the head row, at every tick
        const char* number;  // the row's count and button
        const char* button;
    };
    const Case cases[] = {
        {0, "10:00\n即将开团|距离团购开始", "暂未开启", "敬请期待"},
        {1, "正在团购|距离团购结束", "已有2人参团", "助力参团"},
        {2, "正在团购|距离团购结束", "组团成功", "马上抢"},
        {3, "正在团购|距离团购结束", "组团成功", "马上抢"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Each case scripts its own one-record reply before opening a fresh board.
        server->scriptReply("/Activity/GroupByList",
                            {R"({"Code":200,"Message":"","Data":[{"GroupID":"GB001","Product_ID":"1017","Name":"奶粉",)"
                             R"("NeedNum":5,"JoinNum":2,"TStatus":)" +
                             std::to_string(c.state) +
                             R"(,"Seconds":-5,"BeginTime":"2026-12-15 10:00:00","GroupPrice":"50.90","MarketPrice":"89.00"}]})"});
        auto board = open(1);
        ASSERT_EQ(board->groupListModelArr().size(), 1u);
        auto cell = head(board);
        ASSERT_TRUE(cell);
        server->clearRequests();
        for (int tick = 0; tick < 4; ++tick) {
            advance(1);
            EXPECT_EQ(titles(cell) + " " + figures(cell), std::string(c.titles) + " 0:0:0") << "tick " << tick;
        }
        EXPECT_EQ(requestsTo("/Activity/GroupByList"), 0) << "the count never meets the opening";
        auto row = std::dynamic_pointer_cast<VLGroupGoodsCell>(
            board->tableViewCellForRowAtIndexPath(*board->tableView(), NSIndexPath::indexPathForRow(0, 1)));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->groupNumber()->text(), c.number);
        EXPECT_EQ(row->groupStatusBtn()->currentTitle(), c.button);
        if (c.state == 1) {
            EXPECT_TRUE(driver.writeScreenshot(screenshotPath("groupbuy-list-negative-seconds.png")));
        }
        // Popping back to the root between cases means each case's board is a new one, with no
        // timer left over from the one before.
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
    }
}

TEST_F(GroupBuyListTest, ALaterPageLeavesTheHeadCountingOn) {
    auto board = open();
    ASSERT_TRUE(board);
    auto cell = head(board);
    ASSERT_TRUE(cell);
    // Three ticks: 90, 89, 88.
    advance(3);
    ASSERT_EQ(figures(cell), "0:1:28");
    board->requestGroupBuyDataWithIndex(2);
    // Page two adds three records to the first ten, giving 13.
    ASSERT_TRUE(waitFor([&] { return board->groupListModelArr().size() == 13; }));
    advance(1);
    // The count carries on from 88 to 87 and does not restart from the reloaded record.
    EXPECT_EQ(figures(cell), "0:1:27") << "the second page does not take the count back to the record's seconds";
    EXPECT_EQ(board->currentModel()->groupID, "GB010");
}

TEST_F(GroupBuyListTest, TheCountdownStandsStillWhileAFingerDragsTheList) {
    auto board = open();
    ASSERT_TRUE(board);
    auto cell = head(board);
    ASSERT_TRUE(cell);
    advance(2);
    ASSERT_EQ(figures(cell), "0:1:29");
    // Three seconds of dragging, then the finger lifts: one tick, not three.
    ASSERT_TRUE(driver.drag(CGPointMake(200, 400), CGPointMake(200, 300), 3.0, 30, 0.5));
    host.advance(0.1);
    EXPECT_EQ(figures(cell), "0:1:28");
}

TEST_F(GroupBuyListTest, RowsShowEachStateAndPricesAndLoadMoreAppendsTheLastPage) {
    auto board = open();
    ASSERT_TRUE(board);
    struct Case {
        const char* id;
        const char* number;
        const char* button;
    };
    for (auto c : std::initializer_list<Case>{{"GB010", "暂未开启", "敬请期待"}, {"GB001", "已有2人参团", "助力参团"}}) {
        long row = -1;
        for (std::size_t i = 0; i < board->groupListModelArr().size(); ++i)
            if (board->groupListModelArr()[i]->groupID == c.id) row = static_cast<long>(i);
        ASSERT_GE(row, 0) << c.id;
        auto goods = board->tableViewCellForRowAtIndexPath(*board->tableView(), NSIndexPath::indexPathForRow(row, 1));
        auto cell = std::dynamic_pointer_cast<VLGroupGoodsCell>(goods);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->groupNumber()->text(), c.number) << c.id;
        EXPECT_EQ(cell->groupStatusBtn()->currentTitle(), c.button) << c.id;
    }
    // GB001: 50.90 for the group, 89.00 otherwise, the latter struck through.
    (void)driver.scrollToText(board->tableView(), "已有2人参团");
    auto price = driver.findByText("¥50.90 ¥89.00");
    ASSERT_TRUE(price);
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("groupbuy-rows.png")));

    (void)driver.scrollToText(board->tableView(), "no such group buy", true, 6);
    ASSERT_TRUE(waitFor([&] { return board->groupListModelArr().size() == 13; })) << board->groupListModelArr().size();
    EXPECT_EQ(lastRequestTo("/Activity/GroupByList")->field("PageNo"), "2");
}

TEST_F(GroupBuyListTest, AStateButtonFetchesItsGroupBuy) {
    auto board = open();
    ASSERT_TRUE(board);
    // Half a second lets the first page be drawn before the button is tapped.
    host.advance(0.5);
    tapText("敬请期待");
    ASSERT_TRUE(waitFor([&] { return board->fetchedGroupBuy() != nullptr; }));
    EXPECT_EQ(board->fetchedGroupBuy()->groupID, "GB010");
    EXPECT_EQ(lastRequestTo("/Activity/GroupByDetail")->field("GroupID"), "GB010");
}

}  // namespace
