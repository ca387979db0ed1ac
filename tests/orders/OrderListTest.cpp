// "我的订单" against the demo shop, signed in as the regular 10004, whose 25 orders fill
// the all-orders list over three pages and cover every state.

#include "SignedInFixture.h"

#include <set>

#include "AppCore/My/VLMyEntryBoards.h"
#include "AppCore/Widgets/Segment/KPSegmentControl.h"
#include "Orders/AfterSale/VLApplyOrderBoard.h"
#include "Orders/Cart/VLShopBoard.h"
#include "Orders/Order/VLOrderObj.h"
#include "Orders/OrderList/VLAllOrderBoard.h"
#include "Orders/OrderList/VLLogisticsBoard.h"
#include "Orders/OrderList/VLMyOrderBoard.h"
#include "Orders/OrderList/VLResultCell.h"
#include "Orders/OrderList/VLWaitPayBoard.h"
#include "kits/refresh/RefreshFooter.h"
#include "kits/refresh/RefreshHeader.h"
#include "kits/refresh/UIScrollView+Refresh.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UIScrollView.h"
#include "tests/support/DemoOrders.h"
#include "tests/support/Screenshots.h"

namespace {

// Signs in as the regular customer and opens the my-orders board. Its child 0 is the all-orders
// list and its child 1 is the paid orders' page. The helpers page, filter requests and scroll to
// one order's rows.
class OrderListTest : public SignedInTest {
protected:
    static constexpr std::int64_t kRegular = 10004;
    // Order numbers resolved in SetUp from their serials, once the customer is known.
    std::string newestShipped, paidWaitingInWarehouse;
    // Maps a serial to that customer's demo order number in the server's current state.
    std::string orderNo(const char* serial) { return demoOrderNo(server->state(), kRegular, serial); }

    // Each HasFatalFailure check stops SetUp after a failed base setup or sign-in. An ASSERT
    // inside a called function returns only from that function.
    void SetUp() override {
        SignedInTest::SetUp();
        if (HasFatalFailure()) return;
        signInAs("15800158000", "orders2026");
        if (HasFatalFailure()) return;
        // Confirms the account really is the regular customer before any order number is derived
        // from kRegular.
        ASSERT_EQ(FKUser::sharedInstance()->userid(), kRegular);
        newestShipped = orderNo("4024");
        paidWaitingInWarehouse = orderNo("4022");
    }

    // Opened as the "my" tab opens it; answers once the first page is shown.
    std::shared_ptr<VLMyOrderBoard> open() {
        // makeMyOrderBoard hands back a base board. A failed cast returns null, so the test's
        // ASSERT_TRUE(board) fails.
        auto board = std::dynamic_pointer_cast<VLMyOrderBoard>(makeMyOrderBoard());
        if (!board) return nullptr;
        nav->pushViewController(board, true);
        host.advance(0.5);
        // Both pages load as the board shows; the paid orders' page is let finish too.
        auto paid = std::dynamic_pointer_cast<VLApplyOrderBoard>(board->childViewControllers().at(1));
        // Ready means the first page's 10 orders, a non-empty paid page and no overlay. A timeout
        // returns null, just like a wrong board type.
        if (!paid || !waitFor([&] {
                return list(*board)->nodes().size() == 10 && !paid->nodes().empty() && overlayText().empty();
            }))
            return nullptr;
        host.advance(0.5);
        return board;
    }
    static std::shared_ptr<VLAllOrderBoard> list(const VLMyOrderBoard& board) {
        return std::dynamic_pointer_cast<VLAllOrderBoard>(board.childViewControllers().at(0));
    }
    // Starts the footer's load-more and runs the queued work at once, so the request goes out
    // before the caller waits.
    void loadMore(VLAllOrderBoard& all) {
        refreshFooter(*all.tableView())->beginRefreshing();
        host.runPending();
    }
    // The all-orders list's requests; the paid-orders page beside it asks the same path.
    std::vector<testshop::ReceivedRequest> allOrdersAsked() const {
        std::vector<testshop::ReceivedRequest> asked;
        for (const auto& request : server->requests())
            if (request.path == "/Order/OrderList" && request.field("OrderState") == "ALL") asked.push_back(request);
        return asked;
    }
    // Empty when the list has not asked yet.
    std::string lastSkip() const {
        auto asked = allOrdersAsked();
        return asked.empty() ? "" : asked.back().field("Skip");
    }
    // The footer row of an order on the list, brought on screen.
    std::shared_ptr<VLResultCell> footerOf(VLAllOrderBoard& all, const std::string& orderNo) {
        for (std::size_t s = 0; s < all.nodes().size(); ++s) {
            if (all.nodes()[s]->orderNo != orderNo) continue;
            auto path = NSIndexPath::indexPathForRow(static_cast<long>(all.nodes()[s]->products.size()),
                                                     static_cast<long>(s));
            all.tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
            host.runPending();
            return std::dynamic_pointer_cast<VLResultCell>(all.tableView()->cellForRowAtIndexPath(path));
        }
        return nullptr;
    }
    // Scrolls the order's header and first line on screen; false when it is not listed.
    bool show(VLAllOrderBoard& all, const std::string& orderNo) {
        for (std::size_t s = 0; s < all.nodes().size(); ++s) {
            if (all.nodes()[s]->orderNo != orderNo) continue;
            all.tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, static_cast<long>(s)),
                                                    UITableViewScrollPosition::Middle, false);
            host.runPending();
            return true;
        }
        return false;
    }
    // Old and current price are set equal.
    static testshop::OrderLine line(const char* productId, std::int64_t count, const char* price) {
        testshop::OrderLine made;
        made.productId = productId;
        made.name = "测试商品";
        made.colorName = "黑色";
        made.styleName = "M";
        made.count = count;
        made.price = price;
        made.oldPrice = price;
        return made;
    }
};

TEST_F(OrderListTest, PagesTenAtATimeMarksTheEndAndComesBackToTheFirstPage) {
    auto board = open();
    ASSERT_TRUE(board);
    auto all = list(*board);
    // Opening the board asks the all-orders list exactly once, for the first ten.
    ASSERT_EQ(allOrdersAsked().size(), 1u);
    EXPECT_EQ(lastSkip(), "0");
    EXPECT_EQ(allOrdersAsked().back().field("Take"), "10");
    EXPECT_TRUE(driver.findByText("订单编号: " + newestShipped));

    struct Step {
        std::size_t orders;
        const char* skip;
        bool end;
    };
    // 25 orders: the second page asks Skip 10, and the third asks Skip 20, brings the last 5 and
    // marks no more data.
    for (auto step : {Step{20, "10", false}, Step{25, "20", true}}) {
        loadMore(*all);
        ASSERT_TRUE(waitFor([&] { return all->nodes().size() == step.orders; })) << all->nodes().size();
        EXPECT_EQ(lastSkip(), step.skip);
        EXPECT_EQ(refreshFooter(*all->tableView())->state() == RefreshState::NoMoreData, step.end) << step.orders;
    }
    // One section per order.
    EXPECT_EQ(all->numberOfSectionsInTableView(*all->tableView()), 25);

    // Away and back: the first page again, and the next load-more asks the second.
    nav->pushViewController(std::make_shared<VLBaseBoard>(), false);
    host.advance(0.5);
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(waitFor([&] { return all->nodes().size() == 10; }));
    EXPECT_EQ(lastSkip(), "0");
    EXPECT_NE(refreshFooter(*all->tableView())->state(), RefreshState::NoMoreData);
    loadMore(*all);
    ASSERT_TRUE(waitFor([&] { return all->nodes().size() == 20; }));
    EXPECT_EQ(lastSkip(), "10");
}

TEST_F(OrderListTest, PayingAnOrderHandsItsGoodsTotalAndItsTotalAfterTheCouponToTheAwaitingPaymentBoard) {
    testshop::OrderRecord order;
    order.orderNo = "VL202612319999";
    order.cusNo = kRegular;
    order.state = testshop::OrderAwaitingPayment;
    order.createTime = "2026-12-31 23:59:00";  // the newest, so the list's first
    // A coupon of 5 taken off the goods total.
    order.ticketFee = "5";
    order.address.name = "陈常乐";
    order.address.city = "广州市";
    // Goods: 2 × 12.50 + 1 × 30 = 55.00 over 3 items.
    order.lines = {line("1001", 2, "12.50"), line("1002", 1, "30")};
    ASSERT_TRUE(server->state().orders.add(order));

    auto board = open();
    ASSERT_TRUE(board);
    auto all = list(*board);
    // Its creation time makes it the newest, so it heads the first page.
    ASSERT_EQ(all->nodes().front()->orderNo, order.orderNo);
    auto footer = footerOf(*all, order.orderNo);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->countLabel()->text(), "共3件商品");
    // The amount is after the coupon: 55.00 − 5 = 50.00.
    EXPECT_EQ(footer->amountLabel()->text(), "￥50.00");
    EXPECT_EQ(footer->stateButton()->currentTitle(), "待付款");

    ASSERT_TRUE(driver.tap(footer->stateButton()));
    host.advance(0.5);
    auto pay = top<VLWaitPayBoard>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->orderNum(), order.orderNo);
    // The waiting-payment board gets both figures: the goods total 55.00 and the total after the
    // coupon 50.00.
    EXPECT_EQ(pay->goodPrice(), "55.00");
    EXPECT_EQ(pay->totalPrice(), "50.00");
    EXPECT_EQ(pay->priceLabel()->text(), "￥60.00");  // under 200: 10 freight on top
    EXPECT_TRUE(driver.findByText("收货人：陈常乐"));
    EXPECT_EQ(requestsTo("/Order/ReOrder"), 0);  // nothing is sent until the customer submits
}

TEST_F(OrderListTest, AShippedOrderOpensItsLogisticsPageAndShippingShowsOnReturn) {
    auto board = open();
    ASSERT_TRUE(board);
    auto all = list(*board);
    // A paid order not yet sent has no button in its footer.
    auto waiting = footerOf(*all, paidWaitingInWarehouse);
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(waiting->stateButton()->isHidden());

    auto shipped = footerOf(*all, newestShipped);
    ASSERT_TRUE(shipped);
    ASSERT_FALSE(shipped->stateButton()->isHidden());
    ASSERT_EQ(shipped->stateButton()->currentTitle(), "查询物流");
    // Cleared so the counts below see only the logistics page and the list's reload on return.
    server->clearRequests();
    ASSERT_TRUE(driver.tap(shipped->stateButton()));
    host.advance(0.5);
    auto logistics = top<VLLogisticsBoard>();
    ASSERT_TRUE(logistics);
    EXPECT_EQ(logistics->title(), "查看物流");
    const std::string page = "/express/" + newestShipped;
    // The page is the web base URL plus the path without its leading slash.
    EXPECT_EQ(logistics->webUrlStr(), server->webBaseURL() + page.substr(1));
    ASSERT_TRUE(waitFor([&] { return requestsTo(page) == 1; }));
    // The page is asked with client=ios as its only query parameter.
    EXPECT_EQ(lastRequestTo(page)->query, (std::vector<std::pair<std::string, std::string>>{{"client", "ios"}}));
    host.advance(1);
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("order-logistics.png")));

    // The warehouse sends the waiting order out; back on the list it can be followed too.
    ASSERT_TRUE(server->state().orders.ship(paidWaitingInWarehouse, server->now()));
    nav->popViewControllerAnimated(false);
    // Since requests were cleared, one ALL request means the list reloaded on return. Waiting for
    // it and a clear overlay means the new state is bound.
    ASSERT_TRUE(waitFor([&] { return allOrdersAsked().size() == 1 && overlayText().empty(); }));
    // Looked up again, since the reload binds the rows afresh.
    auto nowShipped = footerOf(*all, paidWaitingInWarehouse);
    ASSERT_TRUE(nowShipped);
    EXPECT_FALSE(nowShipped->stateButton()->isHidden());
    EXPECT_EQ(nowShipped->stateButton()->currentTitle(), "查询物流");
}

TEST_F(OrderListTest, TheFooterShowsTheButtonOfEachStateAndCountsWhatTheOrderHolds) {
    struct Case {
        // OrderCate and Issend as the order record gives them.
        std::int64_t state, issend;
        const char* button;  // nullptr: none
    } cases[] = {
        {3, 0, "待付款"}, {2, 0, nullptr}, {2, 1, nullptr},     {0, 0, nullptr},
        {0, 1, "查询物流"}, {1, 0, nullptr}, {1, 1, "查询物流"}, {3, 0, "待付款"},
    };
    // One row for every case, as a reused row would be.
    VLResultCell cell("index_result");
    for (auto& c : cases) {
        auto order = VLOrderObj::orderObjFromDic(Value::dictionary({{"OrderCate", c.state}, {"Issend", c.issend}}));
        cell.setDataResult(order);
        auto& button = *cell.stateButton();
        EXPECT_EQ(button.isHidden(), c.button == nullptr) << c.state << "/" << c.issend;
        if (c.button) {
            EXPECT_EQ(button.currentTitle(), c.button) << c.state << "/" << c.issend;
        }
    }
    // An order without lines: no goods, and the coupon alone makes the amount.
    cell.setDataResult(VLOrderObj::orderObjFromDic(Value::dictionary({{"TicketFee", "5"}})));
    EXPECT_EQ(cell.countLabel()->text(), "共0件商品");
    EXPECT_EQ(cell.amountLabel()->text(), "￥-5.00");

    bool service = false;
    std::string title;
    // The block gets a service flag, a title and a number. Only the first two are kept.
    cell.initMyAllOrderButtonBlock([&](bool s, const std::string& t, double) { service = s, title = t; });
    // Sends the tap's control event directly rather than through a touch.
    cell.serviceButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(service);
    EXPECT_EQ(title, "在线客服");
}

TEST_F(OrderListTest, ShowsEveryStateOnScreen) {
    auto board = open();
    ASSERT_TRUE(board);
    auto all = list(*board);
    // A second page is loaded, so orders among the first twenty can be scrolled to.
    loadMore(*all);
    ASSERT_TRUE(waitFor([&] { return all->nodes().size() == 20; }));
    std::set<std::string> seen;
    // The top; one awaiting payment; an invalid one; one paid on delivery.
    for (auto* serial : {"", "4021", "4018", "4010"}) {
        if (*serial) {
            ASSERT_TRUE(show(*all, orderNo(serial))) << serial;
        }
        host.advance(1);
        // A text counts only when one of its views is actually visible on screen.
        for (auto* text : {"已付款", "货到付款", "订单已失效", "待付款"})
            for (auto& view : driver.findAllByText(text))
                if (driver.isVisible(*view)) seen.insert(text);
        EXPECT_TRUE(driver.writeScreenshot(screenshotPath(std::string("order-list-") + (*serial ? serial : "top") + ".png")));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"已付款", "货到付款", "订单已失效", "待付款"}));
}

TEST_F(OrderListTest, TabsAndSwipesShowTheOtherListAndSelectItsTab) {
    auto board = open();
    ASSERT_TRUE(board);
    auto scroller = board->scrollerViews();
    // The strip draws its titles: the second half is "评价/售后".
    ASSERT_TRUE(driver.tapPoint(CGPointMake(280, 86)));
    host.advance(0.5);  // the stripe slides over, then the list moves at once
    // 375 is one page across, the paid page.
    EXPECT_EQ(scroller->contentOffset().x, 375);
    EXPECT_FALSE(scroller->isDecelerating());
    EXPECT_EQ(board->segmentIndex(), 1);

    ASSERT_TRUE(driver.drag(CGPointMake(60, 500), CGPointMake(340, 500), 0.3, 10));
    // Each try advances 0.1 seconds, until the scroll has stopped back on the first page.
    ASSERT_TRUE(driver.runUntil([&] {
        host.advance(0.1);
        return !scroller->isDecelerating() && scroller->contentOffset().x == 0;
    }));
    // The drag moves both the strip's selection and the board's own index.
    EXPECT_EQ(board->segmentControl()->selectedIndex(), 0);
    EXPECT_EQ(board->segmentIndex(), 0);

    ASSERT_TRUE(driver.drag(CGPointMake(340, 500), CGPointMake(60, 500), 0.3, 10));
    ASSERT_TRUE(driver.runUntil([&] {
        host.advance(0.1);
        return !scroller->isDecelerating() && scroller->contentOffset().x == 375;
    }));
    EXPECT_EQ(board->segmentControl()->selectedIndex(), 1);
    EXPECT_EQ(board->segmentIndex(), 1);
    host.advance(1);
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("order-list-paid-page.png")));
}

TEST_F(OrderListTest, AFailedPageKeepsTheListShowsWhyAndIsAskedAgain) {
    auto board = open();
    ASSERT_TRUE(board);
    auto all = list(*board);
    testshop::ScriptedReply refused;
    // Code 500 with a message: the overlay shows the server's message.
    refused.body = R"({"Code": 500, "Data": "", "Message": "服务器开小差了"})";
    // The failure is tried through load-more first, then through pull-to-refresh.
    for (bool pull : {false, true}) {
        server->scriptReply("/Order/OrderList", refused);
        if (pull) refreshHeader(*all->tableView())->beginRefreshing();
        else loadMore(*all);
        ASSERT_TRUE(waitFor([&] { return overlayText() == "服务器开小差了"; })) << pull;
        // The failed page leaves the ten orders already listed.
        EXPECT_EQ(all->nodes().size(), 10u);
        EXPECT_EQ(all->numberOfSectionsInTableView(*all->tableView()), 10);
        // Neither refresh control is left spinning after the failure.
        EXPECT_NE(refreshFooter(*all->tableView())->state(), RefreshState::Refreshing);
        EXPECT_NE(refreshHeader(*all->tableView())->state(), RefreshState::Refreshing);
        // Lets the overlay go before the next round waits for it again.
        host.advance(3);
    }
    // The page that failed is the one asked next.
    loadMore(*all);
    ASSERT_TRUE(waitFor([&] { return all->nodes().size() == 20; }));
    EXPECT_EQ(lastSkip(), "10");
}

TEST_F(OrderListTest, BackFromDeepDownTheListTheFirstPageIsInSight) {
    auto board = open();
    ASSERT_TRUE(board);
    auto all = list(*board);
    for (std::size_t orders : {20u, 25u}) {
        loadMore(*all);
        ASSERT_TRUE(waitFor([&] { return all->nodes().size() == orders && overlayText().empty(); }));
    }
    auto table = all->tableView();
    // Scrolled to the very bottom of all 25 orders, far past the first page.
    table->setContentOffset(table->maximumContentOffset());
    host.advance(0.5);
    ASSERT_GT(table->contentOffset().y, 3000);

    // Paying one far down the list, then back: only the first page is listed again.
    nav->pushViewController(std::make_shared<VLBaseBoard>(), false);
    host.advance(0.5);
    nav->popViewControllerAnimated(false);
    // Coming back reloads only the first page, so the content is far shorter than the old offset.
    ASSERT_TRUE(waitFor([&] { return all->nodes().size() == 10 && overlayText().empty(); }));
    host.advance(0.5);
    // The offset is brought back within the shorter content.
    EXPECT_LE(table->contentOffset().y, table->maximumContentOffset().y);
    bool ordersInSight = false;
    for (auto& header : driver.findAll([](const UIView& v) {
             auto label = dynamic_cast<const UILabel*>(&v);
             // rfind at position 0 is a prefix test: labels that begin with the order-number
             // caption.
             return label && label->text().rfind("订单编号: ", 0) == 0;
         }))
        ordersInSight = ordersInSight || driver.isVisible(*header);
    EXPECT_TRUE(ordersInSight);
}

TEST_F(OrderListTest, HeadersOfTheOrderListAndTheCartScrollAwayWithTheRows) {
    auto board = open();
    ASSERT_TRUE(board);
    auto orders = list(*board)->tableView();
    auto cart = std::make_shared<VLShopBoard>();
    // The cart is opened with setIsFirst(true).
    cart->setIsFirst(true);
    nav->pushViewController(cart, false);
    host.advance(0.5);
    auto cartTable = cart->tableView();

    struct Case {
        UIScrollView* table;
        CGFloat offset, top;  // the top inset after scrolling to the offset
    } cases[] = {
        {orders.get(), 40, -40},  {orders.get(), 108, -108}, {orders.get(), 500, -108},
        {orders.get(), -30, -108},  // pulled down: stays
        {orders.get(), 0, 0},
        {cartTable.get(), 30, -30}, {cartTable.get(), 120, -50}, {cartTable.get(), -40, 40},
        {cartTable.get(), -100, 40},  // beyond the bars: stays
    };
    for (auto& c : cases) {
        c.table->setContentOffset(CGPointMake(0, c.offset));
        EXPECT_EQ(c.table->contentInset().top, c.top) << (c.table == orders.get() ? "orders " : "cart ") << c.offset;
    }
}

}  // namespace
