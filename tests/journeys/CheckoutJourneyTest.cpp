// From the cart tab to the result board, once for each way of paying: the cart's total,
// confirm order with its address, coupons and pay modes, the payment app's sheet and what
// the shop recorded.

#include "JourneyFixture.h"

#include "Orders/Cart/VLShopBoard.h"
#include "net/HTTPEngine.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "uikit/UILabel.h"
#include "../support/ImagePixels.h"

namespace {

class CheckoutJourney : public JourneyTest {
protected:
    // The picture of the red banner cell shows white strokes on it.
    bool standsOutOnTheBanner(const std::string& cellClass) {
        auto cells = driver.findAllByClass(cellClass);
        if (cells.empty()) return false;
        auto shot = driver.screenshot();
        for (auto& view : driver.findAllOfType<UIImageView>()) {
            if (!view->isDescendantOfView(cells[0].get()) || !view->image()) continue;
            CGRect frame = view->convertRectToView(view->bounds(), nullptr);
            double scale = shot->scale();
            for (int y = int(frame.minY() * scale); y < int(frame.maxY() * scale); ++y)
                for (int x = int(frame.minX() * scale); x < int(frame.maxX() * scale); ++x) {
                    auto p = pixel(*shot, x, y);
                    if (p.r > 230 && p.g > 230 && p.b > 230) return true;
                }
        }
        return false;
    }
};

TEST_F(CheckoutJourney, EachPayModeFromTheCartToTheResultBoard) {
    struct Case {
        const char* mode;
        const char* payButton;  // the payment app's, none for cash on delivery
        int state;
    } cases[] = {
        {"微信支付", "确认支付", testshop::OrderPaid},
        {"支付宝支付", "确认付款", testshop::OrderPaid},
        {"货到付款", nullptr, testshop::OrderCashOnDelivery},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        server->state().carts.add(kCustomer, 1001, "1", "1", 1);  // 166.90
        // The cart tab the first time; back to it from the result board after that. Either
        // way it asks the shop for its lines again.
        int loads = requestsTo("/Account/CartList");
        if (&c == &cases[0]) tapText("购物车");
        else cartTab()->popToRootViewControllerAnimated(false);
        std::shared_ptr<VLShopBoard> cart;
        settle([&] {
            return requestsTo("/Account/CartList") > loads && HTTPEngine::shared().activeCount() == 0 &&
                   (cart = top<VLShopBoard>()) && cart->listArray().size() == 1 && picturesInSight(1);
        });
        ASSERT_TRUE(cart);
        tapView(driver.findByAccessibilityIdentifier("CartSelectAll"));
        EXPECT_EQ(cart->price()->text(), "￥166.90");
        step(std::string("cart-") + c.mode);

        tapText("结算");
        std::shared_ptr<VLConfirmOrderBoard> confirm;
        settle([&] { return (confirm = top<VLConfirmOrderBoard>()) && picturesInSight(1); });
        ASSERT_TRUE(confirm);
        for (auto* shown : {"确认订单", "支付方式", "微信支付", "支付宝支付", "货到付款", "选择抵用券", "提交订单", "(含10元运费)"})
            EXPECT_TRUE(shows(shown)) << shown;
        EXPECT_TRUE(driver.findByTextContaining("王小维"));
        EXPECT_EQ(confirm->priceLabel()->text(), "￥176.90");  // 10 of freight under 200
        ASSERT_TRUE(driver.tapAccessibilityLabel(c.mode));
        host.advance(0.3);
        step(std::string("confirm-") + c.mode);
        tapText("提交订单");

        if (c.payButton) {
            settle([] { return PaymentSheet::current() != nullptr; });
            ASSERT_TRUE(PaymentSheet::current());
            EXPECT_EQ(PaymentSheet::current()->amountLabel()->text(), "￥176.90");
            step(std::string("sheet-") + c.mode);
            tapText(c.payButton);
            settle([] { return overlayText() == "等待支付结果5"; });
            step(std::string("waiting-") + c.mode);
            for (int second = 0; second < 6; ++second) host.advance(1);
        }
        std::shared_ptr<VLOrderCompleteBoard> result;
        settle([&] { return (result = top<VLOrderCompleteBoard>()) && result->getData(); });
        ASSERT_TRUE(result);
        step(std::string("result-") + c.mode);
        EXPECT_TRUE(result->success());
        EXPECT_TRUE(shows("订单号：" + result->order_ID()));
        EXPECT_TRUE(shows("尔莫推荐"));
        EXPECT_TRUE(standsOutOnTheBanner("VLOrderCompleteCell")) << "the banner's truck";
        EXPECT_TRUE(standsOutOnTheBanner("VLAddressOrderCell")) << "the address block's pin";
        int state = -1;
        for (auto& order : orders())
            if (order.orderNo == result->order_ID()) state = order.state;
        EXPECT_EQ(state, c.state);
        EXPECT_TRUE(server->state().carts.lines(kCustomer).empty());  // the ordered line left the cart
    }
}

}  // namespace
