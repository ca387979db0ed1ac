// The payment-result wait: five seconds counted down in the overlay, then the paid order.

#include "ShellFixture.h"

#include "Orders/OrderList/VLWaitPayBoard.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "foundation/UserDefaults.h"
#include "kits/hud/ProgressHUD.h"

namespace {

// Each test starts on the "我的" tab (tab 4) with a VLWaitPayBoard pushed without animation on top
// of its root, so tab 4's stack holds two boards before any wait begins.
class PaymentWaitTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        launch();
        passLaunchOverlay();
        ASSERT_TRUE(driver.tapText("我的"));
        payBoard = std::make_shared<VLWaitPayBoard>();
        tab(4)->pushViewController(payBoard, false);
        host.runPending();
    }
    void TearDown() override {
        // The stored order ID is cleared after every test, so an ID left by one wait cannot be
        // picked up by the next test's wait.
        NSUserDefaults::standardUserDefaults().removeObjectForKey(VLOrderIDDefaultsKey);
        ShellTest::TearDown();
    }
    // What the overlay shows at each second of the wait, from its start.
    std::vector<std::string> countDown() {
        std::vector<std::string> shown;
        // Six samples, at seconds 0 through 5: each is taken before the clock moves, so the first
        // shows the overlay right after the wait starts and the sixth shows it after five seconds.
        for (int second = 0; second <= 5; ++second) {
            // A hidden overlay is recorded as an empty string, which is what the last entry of
            // kCountDown expects.
            shown.push_back(ProgressHUD::isVisible() ? ProgressHUD::status() : "");
            host.advance(1);
        }
        return shown;
    }
    std::shared_ptr<VLOrderCompleteBoard> completeBoard() const {
        return std::dynamic_pointer_cast<VLOrderCompleteBoard>(tab(4)->topViewController());
    }

    std::shared_ptr<VLWaitPayBoard> payBoard;
    // The last step shows 0 and hides the overlay at once.
    const std::vector<std::string> kCountDown{"等待支付结果5", "等待支付结果4", "等待支付结果3",
                                              "等待支付结果2", "等待支付结果1", ""};
};

// The WeChat path takes its order from user defaults and passes an empty Value; once the
// count-down ends, the stored ID must be gone as well.
TEST_F(PaymentWaitTest, AWeChatPaymentCountsDownThenOpensItsOrder) {
    NSUserDefaults::standardUserDefaults().setObject(Value("VL20261213001"), VLOrderIDDefaultsKey);
    delegate->checkWait(5, Value());
    host.runPending();
    EXPECT_EQ(countDown(), kCountDown);
    EXPECT_FALSE(ProgressHUD::isVisible());
    auto complete = completeBoard();
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->order_ID(), "VL20261213001");
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey(VLOrderIDDefaultsKey));
}

// The Alipay path stores nothing: the order number comes from out_trade_no inside the result text.
TEST_F(PaymentWaitTest, AnAlipayResultOpensTheOrderOfItsResultText) {
    Value result = Value::dictionary({{"resultStatus", Value("9000")},
                                      {"result", Value(R"(partner="2088"&out_trade_no="VL20261213002"&success="true")")},
                                      {"memo", Value("")}});
    delegate->checkWait(5, result);
    host.runPending();
    EXPECT_EQ(countDown(), kCountDown);
    auto complete = completeBoard();
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->order_ID(), "VL20261213002");
}

TEST_F(PaymentWaitTest, AFailedAlipayResultShowsItsMemo) {
    Value result = Value::dictionary({{"resultStatus", Value("4000")}, {"memo", Value("订单支付失败")}});
    // With status 4000 the memo becomes an error overlay, and the payment board stays on top
    // because no order board is pushed.
    VLAliPayUtil::resultFromAlipay(result, tab(4));
    host.runPending();
    EXPECT_EQ(ProgressHUD::kind(), ProgressHUD::Kind::Error);
    EXPECT_EQ(ProgressHUD::status(), "订单支付失败");
    EXPECT_EQ(tab(4)->topViewController(), payBoard);
}

// The second wait starts half a second into the first; six seconds later both would have ended.
TEST_F(PaymentWaitTest, TwoWaitsCloseTogetherOpenTheOrderOnce) {
    NSUserDefaults::standardUserDefaults().setObject(Value("VL20261213003"), VLOrderIDDefaultsKey);
    delegate->checkWait(5, Value());
    host.advance(0.5);
    VLAliPayUtil::checkWait(5, Value());
    host.advance(6);
    // Three boards are the root, the payment board and a single complete board, so the second wait
    // must not push another.
    ASSERT_EQ(tab(4)->viewControllers().size(), 3u);
    EXPECT_EQ(completeBoard()->order_ID(), "VL20261213003");
}

TEST(AlipayResultText, OrderNumberWithoutQuotes) {
    struct Case {
        const char* text;
        const char* number;
    };
    // The cases cover a quoted value among other pairs, a value standing alone, an unquoted value
    // followed by another pair, a missing key, empty text, and an empty quoted value, which yields
    // an empty number.
    for (auto c : {Case{R"(partner="1"&out_trade_no="A1"&total_fee="0.01")", "A1"},
                   Case{R"(out_trade_no="B2")", "B2"}, Case{"out_trade_no=C3&x=1", "C3"},
                   Case{R"(partner="1"&seller="2")", ""}, Case{"", ""}, Case{"&&out_trade_no=\"\"", ""}}) {
        EXPECT_EQ(VLAliPayUtil::orderNumberFromResultText(c.text), c.number) << c.text;
    }
}

}  // namespace
