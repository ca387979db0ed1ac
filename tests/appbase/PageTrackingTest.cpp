/*
 * Checks the page-begin and page-end events that boards log through the crash monitor into the
 * event log. SetUp resets both singletons and starts the monitor before building the shell, so the
 * root board's events are logged. It then records how many entries exist. pageEvents returns only
 * monitor page events added since that mark, checking each for the monitor id. Event names come
 * from board titles at that moment, and durations from the host clock.
 */
#include <gtest/gtest.h>

#include "AppBaseSupport.h"
#include "AppCore/Base/VLBaseBoard.h"
#include "AppCore/Base/VLTableViewBoard.h"
#include "kits/monitor/CrashMonitor.h"
#include "kits/monitor/EventLog.h"

namespace {

const std::string kMonitorId = "6f1c2a9e-3b7d-4e25-9a0c-58d4f1b2c7e3";

template <class Board>
class PageTrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::shared().resetForTesting();
        CrashMonitor::shared().resetForTesting();
        CrashMonitor::shared().startWithAppID(kMonitorId);
        shell = std::make_unique<appbase::Shell<Board>>();
        shell->root->setTitle("首页");
        // Events from building the shell are skipped, so each test starts counting at its first
        // push.
        seen = EventLog::shared().records().size();
    }
    // The monitor is a shared singleton, so it is reset here to keep later tests from logging into
    // it.
    void TearDown() override { CrashMonitor::shared().resetForTesting(); }

    // The page events logged since the last call: kind, page name and the monitor id.
    std::vector<std::string> pageEvents() {
        std::vector<std::string> events;
        auto records = EventLog::shared().records();
        for (std::size_t i = seen; i < records.size(); ++i) {
            const Value& r = records[i];
            // rfind with position 0 matches only at the start, so this keeps kinds that begin with
            // "page".
            if (r["source"].text() != "monitor" || r["kind"].text().rfind("page", 0) != 0) continue;
            EXPECT_EQ(r["attributes"]["monitorId"].text(), kMonitorId);
            events.push_back(r["kind"].text() + " " + r["name"].text());
        }
        // Moving the mark means the next call returns only newer events.
        seen = records.size();
        return events;
    }

    std::unique_ptr<appbase::Shell<Board>> shell;
    std::size_t seen = 0;
};

using TrackedBoards = ::testing::Types<VLBaseBoard, VLTableViewBoard>;
TYPED_TEST_SUITE(PageTrackingTest, TrackedBoards);

TYPED_TEST(PageTrackingTest, PagesBeginAndEndUnderTheTitleTheyHaveAtThatMoment) {
    auto board = std::make_shared<TypeParam>();
    board->setTitle("商品详情");
    this->shell->push(board);
    // Pushing ends the root's page and then begins the pushed board's page, in that order.
    EXPECT_EQ(this->pageEvents(), (std::vector<std::string>{"pageEnd 首页", "pageBegin 商品详情"}));

    // Renaming between begin and end shows that the end event takes the title current when the
    // board leaves.
    board->setTitle("商品详情 2");
    this->shell->host.advance(3);
    board->popBoard();
    this->shell->host.advance(1);
    EXPECT_EQ(this->pageEvents(), (std::vector<std::string>{"pageEnd 商品详情 2", "pageBegin 首页"}));
}

TEST(PageDurationTest, APageShownThreeSecondsEndsWithThatDuration) {
    EventLog::shared().resetForTesting();
    CrashMonitor::shared().resetForTesting();
    CrashMonitor::shared().startWithAppID(kMonitorId);
    appbase::Shell<VLTableViewBoard> shell;
    auto board = std::make_shared<VLTableViewBoard>();
    board->setTitle("订单");
    // Shell::push advances the clock by 1 itself, so with the 2 below the board is on screen about
    // 3 before the pop.
    shell.push(board);  // appears at once, then a second passes
    shell.host.advance(2);
    board->popBoard();
    shell.host.advance(1);
    auto records = EventLog::shared().records();
    // Searching from the back finds the latest matching end event.
    auto end = std::find_if(records.rbegin(), records.rend(), [](const Value& r) {
        return r["kind"].text() == "pageEnd" && r["name"].text() == "订单";
    });
    ASSERT_NE(end, records.rend());
    EXPECT_NEAR((*end)["attributes"]["duration"].doubleValue(), 3, 0.5);
    CrashMonitor::shared().resetForTesting();
}

}  // namespace
