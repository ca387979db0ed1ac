/*
 * Checks the after-sale order list against the test shop's paid orders: one table section per
 * order, one row per order line, the paging fields of each request, loading more on drag and
 * starting over from the first page when the board returns on screen. openList waits until the
 * board has asked /Order/OrderList and holds nodes. row reads a VLApplyOrderCell by section and
 * row, and addPaidOrders stores extra one-line paid orders on the server so the list needs more
 * than one page.
 */
#include "Orders/AfterSale/VLApplyOrderBoard.h"
#include "Orders/AfterSale/VLApplyOrderCell.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Orders/Order/VLOrderObj.h"
#include "Orders/Order/VLProduct.h"
#include "OrderStore.h"
#include "SignedInFixture.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UITableView.h"
#include "tests/support/Screenshots.h"

namespace {

class AfterSaleListTest : public SignedInTest {
protected:
    std::shared_ptr<VLApplyOrderBoard> openList() {
        auto board = std::make_shared<VLApplyOrderBoard>();
        nav->pushViewController(board, false);
        // Waits for both the request and the nodes it produced; the advance lets the rows lay out.
        EXPECT_TRUE(waitFor([&] { return requestsTo("/Order/OrderList") > 0 && !board->nodes().empty(); }));
        host.advance(0.5);
        return board;
    }
    std::shared_ptr<VLApplyOrderCell> row(const std::shared_ptr<VLApplyOrderBoard>& board, long section, long row) {
        return std::dynamic_pointer_cast<VLApplyOrderCell>(
            board->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)));
    }
    // Paid orders of one line each, beyond the demo's own, so that the list pages.
    void addPaidOrders(int count) {
        for (int i = 0; i < count; ++i) {
            testshop::OrderRecord order;
            // Order numbers end in 10 + i, so each added order gets a distinct number.
            order.orderNo = "VL2025010100" + std::to_string(10 + i);
            order.cusNo = kCustomer;
            order.state = testshop::OrderPaid;
            order.createTime = "2025-01-01 08:00:00";
            testshop::OrderLine line;
            line.productId = "1001";
            line.name = "加页商品";
            line.count = 1;
            line.price = line.oldPrice = "10.00";
            order.lines.push_back(line);
            // A refused add stops the helper at once.
            ASSERT_TRUE(server->state().orders.add(order));
        }
    }
};

TEST_F(AfterSaleListTest, PaidOrdersShowOneSectionEachWithTheirLinesAndReviewButtons) {
    auto board = openList();
    // The server's first page of paid orders, skip 0 and take 10, is what the board must show.
    auto stored = server->state().orders.list(kCustomer, true, 0, 10);
    ASSERT_EQ(board->nodes().size(), stored.size());
    ASSERT_EQ(board->tableView()->numberOfSections(), long(stored.size()));
    auto* sent = lastRequestTo("/Order/OrderList");
    ASSERT_TRUE(sent);
    // The board asks for paid orders only, ten at a time from the start.
    EXPECT_EQ(sent->field("OrderState"), "PAYED");
    EXPECT_EQ(sent->field("Skip"), "0");
    EXPECT_EQ(sent->field("Take"), "10");

    // Every line of every paid order is a row, and only a line that may be reviewed
    // offers "晒单评价".
    for (std::size_t s = 0; s < stored.size(); ++s) {
        SCOPED_TRACE(stored[s].orderNo);
        EXPECT_EQ(board->nodes()[s]->orderNo, stored[s].orderNo);
        ASSERT_EQ(board->tableView()->numberOfRowsInSection(long(s)), long(stored[s].lines.size()));
    }
    EXPECT_TRUE(driver.findByText("订单编号: " + stored[0].orderNo));
    EXPECT_TRUE(driver.findByText("创建时间: " + stored[0].createTime));
    for (long r = 0; r < long(stored[0].lines.size()); ++r) {
        auto cell = row(board, 0, r);
        ASSERT_TRUE(cell);
        const auto& line = stored[0].lines[std::size_t(r)];
        EXPECT_EQ(cell->title()->text(), line.name);
        EXPECT_EQ(cell->subscript()->text(), "颜色分类: " + line.colorName + " " + line.styleName);
        EXPECT_EQ(cell->price()->text(), "￥" + line.price);
        // Every line offers an application; only a line with canReview shows the review button.
        EXPECT_FALSE(cell->applyButton()->isHidden());
        EXPECT_EQ(cell->evaluateButton()->isHidden(), !line.canReview);
    }
    driver.writeScreenshot(screenshotPath("aftersale-list.png"));
}

TEST_F(AfterSaleListTest, AReusedRowHidesTheReviewButtonForALineThatMayNotBeReviewed) {
    auto board = openList();
    // A cell made outside the table stands for a reused row.
    auto cell = std::make_shared<VLApplyOrderCell>("index_apply");
    std::shared_ptr<VLProduct> reviewable, done;
    for (auto& order : board->nodes())
        for (auto& line : order->products) (line->color->canReview ? reviewable : done) = line;
    ASSERT_TRUE(reviewable && done) << "the demo needs paid lines of both kinds";
    cell->setProduct(reviewable);
    EXPECT_FALSE(cell->evaluateButton()->isHidden());
    // Setting a line that may not be reviewed after one that may must hide the button again.
    cell->setProduct(done);
    EXPECT_TRUE(cell->evaluateButton()->isHidden());
}

TEST_F(AfterSaleListTest, LoadMoreAsksTheNextPageAndAReturnAsksTheFirstAgain) {
    // Eight extra paid orders plus the demo's own fill more than a page of ten, as the next assert
    // confirms.
    addPaidOrders(8);
    auto board = openList();
    ASSERT_EQ(board->nodes().size(), 10u);
    // Dragging to the end lets the load-more footer bring the next page's first order.
    auto eleventh = server->state().orders.list(kCustomer, true, 10, 1).at(0).orderNo;
    (void)driver.scrollToText(board->tableView(), "订单编号: " + eleventh, true, 12);
    // The scroll's result is ignored; what counts is the next page arriving.
    ASSERT_TRUE(waitFor([&] { return board->nodes().size() > 10; }));
    EXPECT_EQ(lastRequestTo("/Order/OrderList")->field("Skip"), "10");
    // After loading more the board holds every paid order, up to fifty.
    EXPECT_EQ(board->nodes().size(), server->state().orders.list(kCustomer, true, 0, 50).size());

    // Back on screen the list starts again from the first page.
    auto other = std::make_shared<VLBaseBoard>();
    nav->pushViewController(other, false);
    host.advance(0.5);
    // Cleared so that exactly one list request is seen after the return.
    server->clearRequests();
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Order/OrderList") == 1 && board->nodes().size() == 10; }));
    EXPECT_EQ(lastRequestTo("/Order/OrderList")->field("Skip"), "0");
    // The page index reads 1 once the first page has loaded again.
    EXPECT_EQ(board->pageIndex(), 1);
}

TEST_F(AfterSaleListTest, ARefusedPageShowsTheShopsMessageAndKeepsTheRows) {
    auto board = openList();
    auto shown = board->nodes().size();
    // Scripts a refusal for the next list request.
    server->scriptReply("/Order/OrderList", {R"({"Code": 500, "Message": "服务器繁忙", "Data": null})"});
    // Asks for the first page again, as a pull to refresh would.
    board->getDatasWithPage(0);
    ASSERT_TRUE(waitFor([&] { return overlayText() == "服务器繁忙"; })) << overlayText();
    // The refusal changes neither the nodes nor the sections.
    EXPECT_EQ(board->nodes().size(), shown);
    EXPECT_EQ(board->tableView()->numberOfSections(), long(shown));
}

}  // namespace
