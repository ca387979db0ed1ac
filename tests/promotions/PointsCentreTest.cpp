// The points centre against the demo shop: the member 10003 has a bill of 25 lines, the
// demo customer 10001 one of 12, and the customer 10002 none.

#include "../orders/SignedInFixture.h"

#include "Promotions/Points/IntegralListModel.h"
#include "Promotions/Points/VLIntegralBoard.h"
#include "Promotions/Points/VLIntegralCells.h"
#include "uikit/UILabel.h"
#include "tests/support/Screenshots.h"

namespace {

class PointsCentreTest : public SignedInTest {
protected:
    void open() {
        nav->pushViewController(board, false);
        host.advance(0.5);
        ASSERT_TRUE(waitFor([&] { return requestsTo("/Account/CusPointList") == 1; }));
        host.advance(0.5);
        ASSERT_TRUE(waitFor([&] { return !ProgressHUD::isVisible(); }));
        host.advance(0.5);
    }
    // Drags towards the end for a few screens (no row shows this text), so the load-more
    // footer asks for the next page; waits for that many lines.
    bool loadMoreTo(std::size_t lines) {
        (void)driver.scrollToText(board->tableView(), "no such line", true, 4);
        bool done = waitFor([&] { return board->integralListArr().size() == lines && !ProgressHUD::isVisible(); });
        host.advance(0.5);
        return done;
    }
    std::shared_ptr<VLIntegralBoard> board = std::make_shared<VLIntegralBoard>();
};

TEST_F(PointsCentreTest, TheBillPagesToItsEndUnderTheTotalTheSignInBrought) {
    signInAs("13500135000", "coupon2026");
    open();
    ASSERT_TRUE(waitFor([&] { return board->integralListArr().size() == 10; }));
    auto first = lastRequestTo("/Account/CusPointList");
    EXPECT_EQ(first->field("CusNo"), "10003");
    EXPECT_EQ(first->field("PageNo"), "1");
    EXPECT_EQ(first->field("Num"), "10");
    EXPECT_FALSE(first->hasField("val"));
    EXPECT_EQ(first->replyCode, 200);
    ASSERT_EQ(board->integralListArr().size(), 10u);
    EXPECT_EQ(board->integralListArr()[0]->points, "+188");
    EXPECT_EQ(board->integralListArr()[0]->goodsName, "蓝牙降噪耳机");
    // The total is the one the sign-in brought; nothing else is asked for it.
    EXPECT_TRUE(driver.findByText("1634"));
    EXPECT_EQ(requestsTo("/Account/UserInfoSet"), 0);
    EXPECT_TRUE(driver.findByText("维莫会员"));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("points-centre.png")));

    EXPECT_TRUE(loadMoreTo(20));
    EXPECT_TRUE(loadMoreTo(25));
    EXPECT_EQ(lastRequestTo("/Account/CusPointList")->field("PageNo"), "3");
    (void)driver.scrollToText(board->tableView(), "no such line", true, 2);
    host.advance(1);
    EXPECT_EQ(requestsTo("/Account/CusPointList"), 3);  // fewer than ten ended the list
    // The bill ends with the curved closing row after the last line.
    EXPECT_EQ(board->tableViewNumberOfRowsInSection(*board->tableView(), 1), 26);
    EXPECT_EQ(board->tableViewHeightForRowAtIndexPath(*board->tableView(), NSIndexPath::indexPathForRow(25, 1)), 20);
}

TEST_F(PointsCentreTest, AnEmptyBillShowsTheNoticeAndATotalOfZero) {
    signInAs("13900139000", "shop2026");
    open();
    EXPECT_TRUE(board->integralListArr().empty());
    EXPECT_TRUE(driver.scrollToText(board->tableView(), "没有积分记录"));
    EXPECT_EQ(board->tableViewHeightForRowAtIndexPath(*board->tableView(), NSIndexPath::indexPathForRow(0, 1)), 40);
    EXPECT_TRUE(driver.findByText("0"));
}

TEST(IntegralListModelTest, ReadsABillRecordLeniently) {
    struct Case {
        Value record;
        bool made;
        std::string date, points, name;
    } cases[] = {
        {Value::dictionary({{"CreateTime", Value("2026.12.01")}, {"Point", Value(12)}, {"Memo", Value("奶粉")}}), true,
         "2026.12.01", "12", "奶粉"},
        {Value::dictionary({{"Point", Value::null()}}), true, "", "", ""},
        {Value("text"), false, "", "", ""},
        {Value::array({}), false, "", "", ""},
    };
    for (auto& c : cases) {
        auto model = IntegralListModel::ModesDataWithDic(c.record);
        ASSERT_EQ(model != nullptr, c.made) << c.record.description();
        if (!model) continue;
        EXPECT_EQ(model->goodsDate, c.date);
        EXPECT_EQ(model->points, c.points);
        EXPECT_EQ(model->goodsName, c.name);
    }
}

}  // namespace
