// From the cart through confirm order to each way of paying, against the shop.

#include "CheckoutFixture.h"

#include <set>

#include <nlohmann/json.hpp>

#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Cart/VLShopBoard.h"
#include "Orders/Order/VLProduct.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/OrderList/VLWaitPayBoard.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "Orders/Payment/VLOrderCompleteCells.h"
#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Points/IntegralListModel.h"
#include "Promotions/Points/VLIntegralBoard.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"

namespace {

// Drives the app from the cart to each way of paying. SetUp records the orders the test shop
// starts with, so placedOrder can pick out the one order a test made. A helper that fails an
// ASSERT returns only from that helper, and the test goes on.
class PaymentPaths : public CheckoutTest {
protected:
    // Goods 1001 at 166.90 and 1003 at 80.00 in the cart, one of each.
    void fillCart() {
        // Only the first line is ticked later (confirmFirstLine), so the order total is 166.90
        // alone and never includes the 80.00 of goods 1003.
        server->state().carts.add(kCustomer, 1001, "1", "1", 1);
        server->state().carts.add(kCustomer, 1003, "1", "2", 1);
    }
    // The cart tab, its lines loaded.
    std::shared_ptr<VLShopBoard> openCart(std::size_t lines) {
        tapText("购物车");
        std::shared_ptr<VLShopBoard> cart;
        // The cart's lines come from the shop after the tab opens, so this polls until a
        // VLShopBoard is on top with exactly `lines` lines; on timeout the returned pointer may be
        // null.
        EXPECT_TRUE(waitFor([&] {
            cart = top<VLShopBoard>();
            return cart && cart->listArray().size() == lines;
        }));
        return cart;
    }
    // Ticks the first line only, checks out and waits for the coupons.
    std::shared_ptr<VLConfirmOrderBoard> confirmFirstLine() {
        fillCart();
        auto cart = openCart(2);
        // A null board lets the caller's ASSERT_TRUE(confirm) stop the test instead of tapping on
        // a missing cart.
        if (!cart) return nullptr;
        auto ticks = driver.findAll([](const UIView& v) { return v.accessibilityIdentifier() == "CartLineSelect"; });
        EXPECT_EQ(ticks.size(), 2u);
        // With no ticks found, at(0) throws std::out_of_range, which gtest reports as a failure
        // rather than tapping nothing.
        EXPECT_TRUE(driver.tap(ticks.at(0)));
        host.advance(0.3);
        tapText("结算");
        std::shared_ptr<VLConfirmOrderBoard> confirm;
        // Requiring exactly one /Order/OrderTicket request means the confirm board has asked for
        // its coupons once before the test goes on.
        EXPECT_TRUE(waitFor([&] { return (confirm = top<VLConfirmOrderBoard>()) && requestsTo("/Order/OrderTicket") == 1; }));
        host.advance(0.5);
        return confirm;
    }
    // The pay-mode rows are buttons over their icon and text.
    void choosePayMode(const std::string& mode) {
        // ASSERT here ends only choosePayMode; the caller still goes on to submit with whatever
        // mode is selected.
        ASSERT_TRUE(driver.tapAccessibilityLabel(mode)) << mode;
        host.advance(0.3);
    }
    // The payment sheet's amount once it is up.
    std::string sheetAmount() {
        EXPECT_TRUE(waitFor([] { return PaymentSheet::current() != nullptr; })) << "no payment sheet";
        auto sheet = PaymentSheet::current();
        // An empty string when no sheet appears makes the caller's amount comparison fail with a
        // message instead of dereferencing null.
        return sheet ? sheet->amountLabel()->text() : "";
    }
    // The overlay at each second of the wait, then the result board.
    std::shared_ptr<VLOrderCompleteBoard> waitForResult() {
        std::vector<std::string> shown;
        // The countdown starts at 5; each one-second step below records the next value.
        EXPECT_TRUE(waitFor([] { return overlayText() == "等待支付结果5"; })) << overlayText();
        for (int second = 0; second < 5; ++second) {
            host.advance(1);
            shown.push_back(overlayText());
        }
        // Worked trace: after 1 s the overlay shows 4, after 4 s (index 3) it shows 1, and after 5
        // s it is gone.
        EXPECT_EQ(shown.front(), "等待支付结果4");
        EXPECT_EQ(shown[3], "等待支付结果1");
        EXPECT_EQ(shown.back(), "");  // 0 is shown as the overlay closes
        // One more second gives the app time to push the result board, which only counts once
        // getData() reports its data.
        host.advance(1);
        std::shared_ptr<VLOrderCompleteBoard> result;
        EXPECT_TRUE(waitFor([&] { return (result = top<VLOrderCompleteBoard>()) && result->getData(); }));
        return result;
    }
    // The awaiting-payment board of an order of goods 1001 alone, as the order list opens it.
    std::shared_ptr<VLWaitPayBoard> openAwaitingPayment(const std::string& orderNo) {
        auto board = std::make_shared<VLWaitPayBoard>();
        board->setOrderNum(orderNo);
        board->setAddress(FKUser::sharedInstance()->address());
        // Goods 1001 alone, without freight; the test that uses this board expects ￥176.90 on it.
        board->setGoodPrice("166.90");
        board->setTotalPrice("166.90");
        delegate->selectedNavigationController()->pushViewController(board, false);
        // Runs the work queued by the push, so the board has loaded before the caller taps on it.
        host.runPending();
        return board;
    }
    // The one order the test placed.
    testshop::OrderRecord placedOrder() {
        // The first order whose number was not there at SetUp; a default record comes back after a
        // failure if none exists.
        for (auto& order : orders())
            if (demoOrders.count(order.orderNo) == 0) return order;
        ADD_FAILURE() << "no order was placed";
        return {};
    }
    void SetUp() override {
        CheckoutTest::SetUp();
        for (auto& order : orders()) demoOrders.insert(order.orderNo);
    }
    std::set<std::string> demoOrders;

    std::string orderState(const std::string& number) {
        // The state is returned as text so tests can compare it directly; an unknown number gives
        // "none".
        for (auto& order : orders())
            if (order.orderNo == number) return std::to_string(order.state);
        return "none";
    }
};

TEST_F(PaymentPaths, CartToAlipayPaidShowsTheSuccessBannerAfterTheWait) {
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    // The confirm board's total covers only the ticked line, before freight.
    EXPECT_EQ(confirm->totalPrice(), "166.90");
    EXPECT_EQ(confirm->priceLabel()->text(), "￥176.90");  // 10 of freight under 200
    EXPECT_EQ(confirm->freightLabel()->text(), "(含10元运费)");
    shoot("confirm-order.png");
    choosePayMode("支付宝支付");
    tapText("提交订单");
    EXPECT_EQ(sheetAmount(), "￥176.90");
    shoot("alipay-sheet.png");
    tapText("确认付款");
    auto result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success());
    ASSERT_EQ(placedOrder().state, testshop::OrderPaid);
    EXPECT_EQ(requestsTo("/Pay/AlipayNotify"), 1);  // Alipay's service told the shop, not the app
    // The result board shows the number of the order the shop recorded, not some other order.
    EXPECT_EQ(result->order_ID(), placedOrder().orderNo);
    EXPECT_TRUE(driver.findByText("订单号：" + result->order_ID()));
    shoot("result-paid.png");
    // The ordered line left the cart; back returns to it.
    EXPECT_EQ(server->state().carts.lines(kCustomer).size(), 1u);
    result->popBoard();
    host.advance(0.5);
    EXPECT_TRUE(top<VLShopBoard>());
}

TEST_F(PaymentPaths, ThePointsAPaymentEarnsJoinTheBillUnderTheTotalTheSignInBrought) {
    // A copy of the customer before paying, so the point total from before stays available after
    // the shop changes it.
    const auto customer = *server->customer(kCustomer);
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    choosePayMode("支付宝支付");
    tapText("提交订单");
    EXPECT_EQ(sheetAmount(), "￥176.90");
    tapText("确认付款");
    auto result = waitForResult();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->success());
    // A point for each whole yuan paid.
    ASSERT_EQ(server->customer(kCustomer)->points, customer.points + 176);
    // Profile-change requests so far; opening the points board must not add any.
    const int profileChanges = requestsTo("/Account/UserInfoSet");

    auto points = std::make_shared<VLIntegralBoard>();
    result->navigationController()->pushViewController(points, true);
    // Waits for the list to arrive and for the progress overlay to go away, so the header is drawn
    // before it is read.
    ASSERT_TRUE(waitFor([&] { return !points->integralListArr().empty() && !ProgressHUD::isVisible(); }));
    host.advance(0.5);
    // The newest entry, from this payment, is first in the list.
    EXPECT_EQ(points->integralListArr().front()->points, "+176");
    // The header's total is the one the sign-in brought; the board asks the shop for no
    // other, and the customer's profile on the shop stays as it was.
    EXPECT_TRUE(driver.findByText(std::to_string(customer.points)));
    EXPECT_FALSE(driver.findByText(std::to_string(customer.points + 176)));
    EXPECT_EQ(requestsTo("/Account/UserInfoSet"), profileChanges);
    EXPECT_EQ(server->customer(kCustomer)->nickName, customer.nickName);
    EXPECT_EQ(server->customer(kCustomer)->headUrl, customer.headUrl);
    shoot("points-after-paying.png");
    // The earned entry can also be reached by scrolling the board's own table.
    EXPECT_TRUE(driver.scrollToText(points->tableView(), "+176"));
}

// WeChat Pay is cancelled on its sheet, then the same order is paid from its awaiting-payment
// board.
TEST_F(PaymentPaths, WeChatPaidAndCancelledThenPaidAgainFromTheAwaitingBoard) {
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->payMode(), 0u);  // WeChat Pay at first
    tapText("提交订单");
    EXPECT_EQ(sheetAmount(), "￥176.90");
    tapText("取消");
    // Cancelling shows this overlay; the order stays on the shop awaiting payment and the app
    // stays on the confirm board.
    EXPECT_TRUE(waitFor([] { return overlayText() == "用户中途取消!"; })) << overlayText();
    auto waiting = placedOrder();
    EXPECT_EQ(waiting.state, testshop::OrderAwaitingPayment);
    EXPECT_TRUE(top<VLConfirmOrderBoard>());

    // Paid again from the order the list shows as awaiting payment.
    auto board = openAwaitingPayment(waiting.orderNo);
    // The board was given 166.90 for both prices but shows 176.90, so it adds the freight itself.
    EXPECT_EQ(board->priceLabel()->text(), "￥176.90");
    // Cash on delivery is not offered when paying an existing order.
    EXPECT_FALSE(driver.findByText("货到付款"));
    shoot("awaiting-payment.png");
    tapText("提交订单");
    EXPECT_EQ(sheetAmount(), "￥176.90");
    shoot("wechat-sheet.png");
    // The WeChat sheet confirms with 确认支付, the Alipay sheet with 确认付款.
    tapText("确认支付");
    auto result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success());
    EXPECT_EQ(result->order_ID(), waiting.orderNo);
    EXPECT_EQ(orderState(waiting.orderNo), "0");
    EXPECT_EQ(requestsTo("/Pay/WxPayNotify"), 1);
    // Paid inside the window, so the shop owes nothing back.
    EXPECT_EQ(server->state().trades.refunds().size(), 0u);
    // Once paid, the order number the app keeps under VLOrderIDDefaultsKey is empty.
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().stringForKey(VLOrderIDDefaultsKey).text().empty());
}

// The app holds no merchant key: a pay reply the shop did not sign a WeChat Pay request
// in cannot be handed over, whether it answers the submission or a second try.
TEST_F(PaymentPaths, WeChatPayThatCannotBeHandedOverSaysSoAndTheOrderAwaitsPayment) {
    // Precondition of the test: the app's config holds no WeChat Pay merchant key.
    ASSERT_TRUE(VLAppConfig::sharedInstance().weChatPayMerchantKey().empty());
    // A fresh reply for each call; it removes Data.WxPayRequest from the shop's JSON envelope, so
    // the app gets no signed request to hand to WeChat.
    auto unsignedReply = [] {
        testshop::ScriptedReply reply;
        reply.rewrite = [](const std::string& body) {
            auto envelope = nlohmann::json::parse(body);
            envelope["Data"].erase("WxPayRequest");
            return envelope.dump();
        };
        return reply;
    };
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->payMode(), 0u);
    // Scripted before the tap, so the submission's reply is the one rewritten.
    server->scriptReply("/Order/OrderSubmitV2", unsignedReply());
    tapText("提交订单");
    EXPECT_TRUE(waitFor([] { return overlayText() == "微信支付暂不可用"; })) << overlayText();
    shoot("wechat-unavailable.png");
    auto waiting = placedOrder();
    // The order was still made on the shop; the check after the retry expects the same state, so
    // the failed hand-over changed nothing.
    EXPECT_EQ(orderState(waiting.orderNo), "3");
    EXPECT_FALSE(PaymentSheet::current());
    EXPECT_TRUE(top<VLConfirmOrderBoard>());
    host.advance(3);

    openAwaitingPayment(waiting.orderNo);
    server->scriptReply("/Order/ReOrder", unsignedReply());
    tapText("提交订单");
    EXPECT_TRUE(waitFor([] { return overlayText() == "微信支付暂不可用"; })) << overlayText();
    // The retry from the awaiting board goes through /Order/ReOrder exactly once, and its
    // rewritten reply is refused the same way.
    EXPECT_EQ(requestsTo("/Order/ReOrder"), 1);
    EXPECT_EQ(orderState(waiting.orderNo), "3");
    EXPECT_FALSE(PaymentSheet::current());
    EXPECT_TRUE(top<VLWaitPayBoard>());
}

TEST_F(PaymentPaths, CashOnDeliveryGoesStraightToTheResult) {
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    choosePayMode("货到付款");
    // Mode indexes seen here: 0 is WeChat Pay (the default), 2 is cash on delivery.
    EXPECT_EQ(confirm->payMode(), 2u);
    tapText("提交订单");
    std::shared_ptr<VLOrderCompleteBoard> result;
    // No sheet and no countdown: the result board comes straight after submitting.
    ASSERT_TRUE(waitFor([&] { return (result = top<VLOrderCompleteBoard>()) && result->getData(); }));
    EXPECT_FALSE(PaymentSheet::current());
    EXPECT_TRUE(result->success());
    EXPECT_EQ(orderState(result->order_ID()), "1");
}

TEST_F(PaymentPaths, ACouponTakesItsAmountOffAndTheShopChargesWhatWasShown) {
    auto ticket = server->state().tickets.add(kCustomer, "1", server->now(), 30);  // 10 off from 99
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    // The confirm board's coupon list holds only the one ticket added above.
    ASSERT_TRUE(waitFor([&] { return confirm->discountArray().size() == 1; }));
    ASSERT_TRUE(driver.tap(driver.findByAccessibilityIdentifier("CouponSectionToggle")));
    host.advance(0.5);
    auto cells = driver.findAllByClass("HPDiscountCell");
    ASSERT_EQ(cells.size(), 1u);
    auto row = std::dynamic_pointer_cast<HPDiscountCell>(cells[0]);
    auto select = row->selectedButton();
    // The select button sits in the ticket's stub, 17.5 points in from the row's right edge.
    auto content = row->contentView();
    CGRect onRow = select->convertRectToView(select->bounds(), content.get());
    // Worked: the content view's width minus the button's right edge comes to 17.5 points.
    EXPECT_NEAR(content->bounds().size.width - onRow.maxX(), 17.5, 0.01);
    EXPECT_NEAR(onRow.origin.y, 12.5, 0.01);
    EXPECT_NEAR(onRow.size.width, 50, 0.01);
    ASSERT_TRUE(driver.tap(select));
    host.advance(0.3);
    EXPECT_EQ(confirm->priceLabel()->text(), "￥166.90");  // 166.90 - 10 + 10 of freight
    shoot("confirm-coupon.png");
    // A second tap deselects the coupon, and the freight-inclusive 176.90 comes back; a third tap
    // selects it again.
    ASSERT_TRUE(driver.tap(select));  // deselected again
    host.advance(0.3);
    EXPECT_EQ(confirm->priceLabel()->text(), "￥176.90");
    ASSERT_TRUE(driver.tap(select));
    host.advance(0.3);
    choosePayMode("支付宝支付");
    tapText("提交订单");
    // The sheet charges the price the confirm board showed with the coupon applied; the shop
    // records a 10.00 ticket fee and marks the ticket used.
    EXPECT_EQ(sheetAmount(), "￥166.90");
    auto order = placedOrder();
    EXPECT_EQ(order.ticketFee, "10.00");
    EXPECT_TRUE(server->state().tickets.find(kCustomer, ticket)->used);
}

TEST_F(PaymentPaths, APriceChangedOnThePhoneIsRefusedByTheShop) {
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    confirm->products().front()->goods->present = "1.00";  // what a tampered client would send
    choosePayMode("货到付款");
    tapText("提交订单");
    // The shop compares the price against its own and refuses; the app stays on the confirm board.
    EXPECT_TRUE(waitFor([] { return overlayText() == "商品价格已变动，请重新下单"; })) << overlayText();
    EXPECT_EQ(orders().size(), demoOrders.size());  // no order was made
    EXPECT_TRUE(top<VLConfirmOrderBoard>());
}

TEST_F(PaymentPaths, AnOrderBeyondThoseAwaitingPaymentThatTheShopAllowsShowsWhy) {
    // The customer's orders already awaiting payment, as many as the shop allows.
    auto& state = server->state();
    // Tops up the customer's awaiting orders to the shop's limit by copying the first order under
    // new numbers with the suffix 1000 + n, so each number differs. If the count is already at the
    // limit, nothing is added.
    for (auto n = state.orders.countAwaiting(kCustomer); n < state.payment.mostAwaitingOrders; ++n) {
        testshop::OrderRecord waiting = orders().front();
        waiting.orderNo = "VL20200101" + std::to_string(1000 + n);
        waiting.state = testshop::OrderAwaitingPayment;
        // add must succeed; a clash with an existing order number fails the test here.
        ASSERT_TRUE(state.orders.add(waiting));
    }
    // The count after topping up, so the check below sees whether the submission added an order.
    const auto before = orders().size();
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    choosePayMode("支付宝支付");
    tapText("提交订单");
    EXPECT_TRUE(waitFor([] { return overlayText() == "待付款订单过多，请先支付已有订单"; })) << overlayText();
    shoot("confirm-too-many-awaiting.png");
    EXPECT_EQ(orders().size(), before);  // no order was made
    EXPECT_FALSE(PaymentSheet::current());
    EXPECT_TRUE(top<VLConfirmOrderBoard>());
}

class LapsingOrders : public PaymentPaths {
protected:
    // A 60-second window to pay; the tests below let 61 seconds pass so the order lapses.
    void configure(testshop::ServerOptions& options) override { options.payment.paymentWindowSeconds = 60; }
};

TEST_F(LapsingOrders, AnOrderPaidAfterItLapsedIsOwedBackAndCannotBePaidAgain) {
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    choosePayMode("支付宝支付");
    tapText("提交订单");
    EXPECT_EQ(sheetAmount(), "￥176.90");
    auto number = placedOrder().orderNo;
    // One second past the window, with the sheet still open.
    advance(61);
    tapText("确认付款");  // Alipay takes the money; the shop keeps it for refund
    auto result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success());
    EXPECT_TRUE(driver.findByText("订单失败！"));
    // The shop keeps the payment it was told of as a refund rather than marking the order paid.
    EXPECT_EQ(orderState(number), "2");
    auto owed = server->state().trades.refunds();
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0].orderNo, number);
    // Worked: 176.90 yuan is 17690 cents, the whole amount paid.
    EXPECT_EQ(owed[0].cents, 17690);

    // The same board the order list opens, here without prices, for the lapsed order.
    auto board = std::make_shared<VLWaitPayBoard>();
    board->setOrderNum(number);
    board->setAddress(FKUser::sharedInstance()->address());
    delegate->selectedNavigationController()->pushViewController(board, false);
    host.runPending();
    choosePayMode("支付宝支付");
    tapText("提交订单");
    EXPECT_TRUE(waitFor([] { return overlayText() == "订单已失效，请重新下单"; })) << overlayText();
}

}  // namespace

namespace {

TEST_F(PaymentPaths, SubmittingNeedsAnAddressAndWeChatForWeChatPay) {
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    // Marks WeChat's URL scheme as not installed; the default mode is WeChat Pay, so submitting
    // stops at the message checked right after the tap.
    app->setSchemeInstalled(WXApi::kAppScheme, false);
    tapText("提交订单");
    EXPECT_EQ(overlayText(), "您尚未安装微信app");
    host.advance(3);
    // With the address cleared, a new confirm board is built from the same products and total, so
    // it shows the address prompt.
    FKUser::sharedInstance()->setAddress(nullptr);
    auto again = std::make_shared<VLConfirmOrderBoard>();
    again->setProducts(confirm->products());
    again->setTotalPrice(confirm->totalPrice());
    delegate->selectedNavigationController()->pushViewController(again, false);
    host.runPending();
    EXPECT_TRUE(driver.findByText("请选择收货地址"));
    tapText("提交订单");
    EXPECT_EQ(overlayText(), "请选择收货地址！");
    // Neither refused attempt reached the shop's submit endpoint.
    EXPECT_EQ(requestsTo("/Order/OrderSubmitV2"), 0);
}

}  // namespace

namespace {

TEST_F(LapsingOrders, AWeChatPaymentTheShopRefusesEndsOnTheFailureBanner) {
    auto confirm = confirmFirstLine();
    ASSERT_TRUE(confirm);
    tapText("提交订单");
    EXPECT_EQ(sheetAmount(), "￥176.90");
    // Lets the payment window lapse while the WeChat sheet is open.
    advance(61);
    tapText("确认支付");
    auto result = waitForResult();  // WeChat reports the failure; the shop is asked anyway
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success());
    EXPECT_TRUE(driver.findByText("订单失败！"));
    EXPECT_TRUE(driver.findByText("400-820-6688"));
    shoot("result-failed.png");
}

}  // namespace
