/*
 * Tests EventLog, the JSON-lines file that CrashMonitor and AnalyticsClient append records to,
 * each record carrying time, source, kind, name and attributes. The fixture stops the clock,
 * resets all three singletons and deletes the log file, so records() sees only this test's lines.
 * The tests cover page timing, the pairing of repeated pages, what analytics writes and leaves
 * out, the handling of an unwritable path, and the skipping of unreadable lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "kits/monitor/AnalyticsClient.h"
#include "kits/monitor/CrashMonitor.h"
#include "kits/monitor/EventLog.h"

namespace {

class MonitorLog : public ::testing::Test {
protected:
    void SetUp() override {
        // A manual clock moves only through RunLoop::advance, so every time and duration is exact.
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        EventLog::shared().resetForTesting();
        std::filesystem::remove(EventLog::shared().path());
        CrashMonitor::shared().resetForTesting();
        AnalyticsClient::shared().resetForTesting();
    }
    void TearDown() override {
        setLogSink({});
        EventLog::shared().resetForTesting();
        CrashMonitor::shared().resetForTesting();
        AnalyticsClient::shared().resetForTesting();
    }
    static std::string fileText() {
        std::ifstream in(EventLog::shared().path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(MonitorLog, PagesAreLoggedWithTheirTimeAndHowLongTheyShowed) {
    EXPECT_EQ(EventLog::shared().path(), Sandbox::homeDirectory() + "/Library/Logs/analytics.jsonl");
    auto& monitor = CrashMonitor::shared();
    monitor.startWithAppID("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    monitor.pageBegin(monitor.appID(), "首页");
    RunLoop::main().advance(2.5);
    monitor.pageEnd(monitor.appID(), "首页");
    monitor.pageEnd(monitor.appID(), "从未开始");

    auto records = EventLog::shared().records();
    // start, pageBegin, pageEnd, and the end of a page that never began.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["kind"].text(), "start");
    EXPECT_EQ(records[0]["attributes"]["monitorId"].text(), "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    EXPECT_EQ(records[1]["time"].text(), "2025-12-13T00:00:00.000Z");
    EXPECT_EQ(records[1]["source"].text(), "monitor");
    EXPECT_EQ(records[1]["kind"].text(), "pageBegin");
    EXPECT_EQ(records[1]["name"].text(), "首页");
    EXPECT_EQ(records[2]["time"].text(), "2025-12-13T00:00:02.500Z");
    EXPECT_EQ(records[2]["kind"].text(), "pageEnd");
    EXPECT_DOUBLE_EQ(records[2]["attributes"]["duration"].doubleValue(), 2.5);
    // An end without a begin is still logged, without a duration.
    EXPECT_FALSE(records[3]["attributes"].contains("duration"));
}

// The first end pairs with the most recent begin and lasts 1 second. The second end pairs with the
// begin made 10 + 1 + 1 = 12 seconds earlier.
TEST_F(MonitorLog, TheSamePageOpenTwiceEndsTheLatestFirst) {
    auto& monitor = CrashMonitor::shared();
    monitor.pageBegin("id", "商品详情");
    RunLoop::main().advance(10);
    monitor.pageBegin("id", "商品详情");
    RunLoop::main().advance(1);
    monitor.pageEnd("id", "商品详情");
    RunLoop::main().advance(1);
    monitor.pageEnd("id", "商品详情");
    auto records = EventLog::shared().records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_DOUBLE_EQ(records[2]["attributes"]["duration"].doubleValue(), 1);
    EXPECT_DOUBLE_EQ(records[3]["attributes"]["duration"].doubleValue(), 12);
}

TEST_F(MonitorLog, AnalyticsLogsChannelPagesAndEventsButNeverTheAppKey) {
    auto& analytics = AnalyticsClient::shared();
    // The records are: start with the channel, page begin, page end with duration 0 because the
    // clock never moved, and the event.
    analytics.startWithConfigure({"5a1b2c3d4e5f60718293a4b5", "App Store"});
    analytics.startWithConfigure({"other", "other"});  // a second start changes nothing
    EXPECT_EQ(analytics.configuration().channelId, "App Store");
    analytics.beginLogPageView("购物车");
    analytics.endLogPageView("购物车");
    analytics.event("share", Value::dictionary({{"platform", Value("wechat")},
                                                {"when", Value::date(0)},
                                                {"count", Value(2)}}));

    auto records = EventLog::shared().records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["attributes"]["channel"].text(), "App Store");
    EXPECT_EQ(records[1]["source"].text(), "analytics");
    EXPECT_EQ(records[2]["attributes"]["duration"].doubleValue(), 0);
    EXPECT_EQ(records[3]["kind"].text(), "event");
    EXPECT_EQ(records[3]["name"].text(), "share");
    EXPECT_EQ(records[3]["attributes"]["count"].integerValue(), 2);
    EXPECT_TRUE(records[3]["attributes"]["when"].isText());  // what JSON cannot carry goes as text
    EXPECT_EQ(fileText().find("5a1b2c3d4e5f60718293a4b5"), std::string::npos);
}

// A failed append returns false and is logged once. The silent writes from the two clients show
// that repeated failures stay unlogged until a write succeeds again.
TEST_F(MonitorLog, AnUnwritableLogIsReportedOnceAndTheAppCarriesOn) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    // A plain file where the log's folder should be.
    std::string blocker = Sandbox::temporaryDirectory() + "not-a-folder";
    std::ofstream(blocker) << "x";
    EventLog::shared().setPath(blocker + "/analytics.jsonl");

    EXPECT_FALSE(EventLog::shared().append("analytics", "event", "a"));
    AnalyticsClient::shared().event("b");
    CrashMonitor::shared().pageBegin("id", "c");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("cannot be written"), std::string::npos);

    // Once writable again, a later failure is reported again.
    EventLog::shared().setPath(Sandbox::temporaryDirectory() + "analytics.jsonl");
    EXPECT_TRUE(EventLog::shared().append("analytics", "event", "d"));
    EventLog::shared().setPath(blocker + "/analytics.jsonl");
    EXPECT_FALSE(EventLog::shared().append("analytics", "event", "e"));
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(MonitorLog, LinesThatDoNotReadAsRecordsAreSkipped) {
    EventLog::shared().append("analytics", "event", "first");
    // Appends a line cut off in the middle, so records() must skip it and still read both good
    // lines.
    std::ofstream(EventLog::shared().path(), std::ios::app) << "{\"cut off\n";
    EventLog::shared().append("analytics", "event", "second");
    auto records = EventLog::shared().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["name"].text(), "second");
}

}  // namespace
