// URLs that reopen the app, through each of the three entry points: Alipay's "safepay",
// WeChat's "pay" and the social apps' callbacks; and what a WeChat Pay result does.

#include "ShellFixture.h"

#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/OrderList/VLWaitPayBoard.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"

namespace {

// SetUp builds the QQ callback from the configured QQ app ID and a WeChat Pay return URL with any
// ret code from the WeChat app ID; TearDown clears the stored order ID between tests.
class ReturnURLTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        launch();
        passLaunchOverlay();
        auto& config = VLAppConfig::sharedInstance();
        // The host is qzapp, neither safepay nor pay, so this URL goes to the share library.
        qqCallback = NSURL::URLWithString("tencent" + config.qqAppId() + "://qzapp/mqzone/0?generalpastboard=1");
        weChatPay = [&config](int ret) {
            return NSURL::URLWithString(config.weChatAppId() + "://pay/?returnKey=&ret=" + std::to_string(ret));
        };
    }
    void TearDown() override {
        NSUserDefaults::standardUserDefaults().removeObjectForKey(VLOrderIDDefaultsKey);
        ShellTest::TearDown();
    }
    // The result is percent-encoded out_trade_no="order", which decodes to the text the
    // order-number parser reads.
    static std::shared_ptr<NSURL> alipay(const std::string& status, const std::string& order = "VL2026") {
        return NSURL::URLWithString("vlm://safepay/?resultStatus=" + status +
                                    "&result=out_trade_no%3D%22" + order + "%22&memo=");
    }
    // A payment board on top of the "my" tab, with or without a WeChat Pay order under way.
    void payingOn(const char* orderID, std::shared_ptr<UIViewController> board = std::make_shared<VLWaitPayBoard>()) {
        ASSERT_TRUE(driver.tapText("我的"));
        tab(4)->pushViewController(board, false);
        host.runPending();
        if (orderID) NSUserDefaults::standardUserDefaults().setObject(Value(orderID), VLOrderIDDefaultsKey);
    }
    std::string openedOrder() const {
        auto complete = std::dynamic_pointer_cast<VLOrderCompleteBoard>(tab(4)->topViewController());
        return complete ? complete->order_ID() : "";
    }

    std::shared_ptr<NSURL> qqCallback;
    std::function<std::shared_ptr<NSURL>(int)> weChatPay;
};

// The safepay URL returns false yet still starts the five-second wait and opens the order named in
// its result.
TEST_F(ReturnURLTest, CurrentEntryPointGoesByHost) {
    payingOn(nullptr);
    // safepay: paid -> the wait, then the order of the result.
    EXPECT_FALSE(app->openIncomingURL(alipay("9000", "VL-A1"), "com.alipay.iphoneclient"));
    host.runPending();
    EXPECT_EQ(overlayText(), "等待支付结果5");
    host.advance(5);
    EXPECT_EQ(openedOrder(), "VL-A1");

    // Any other Alipay status is dropped without an overlay.
    EXPECT_FALSE(app->openIncomingURL(alipay("6001")));
    host.advance(6);
    EXPECT_EQ(overlayText(), "");
    // Three boards are the root, the payment board and the complete board from the first payment;
    // status 6001 added nothing.
    EXPECT_EQ(tab(4)->viewControllers().size(), 3u);

    // pay -> WeChat only; the share library never sees it.
    EXPECT_TRUE(app->openIncomingURL(weChatPay(0)));
    // other hosts -> the share library.
    EXPECT_TRUE(app->openIncomingURL(qqCallback));
    EXPECT_FALSE(app->openIncomingURL(NSURL::URLWithString("unknown://somewhere")));
    // Only the QQ callback reached the share library: neither the WeChat pay URL nor the unknown
    // one did.
    EXPECT_EQ(URLSchemeShareLibrary::shared().handledURLs(), std::vector<std::string>{qqCallback->absoluteString()});
}

TEST_F(ReturnURLTest, OlderEntryPointsNeverWaitForAlipay) {
    payingOn(nullptr);
    // This older entry point returns false for a paid Alipay result without starting a wait; the
    // stack of two boards checked below confirms it.
    EXPECT_EQ(delegate->applicationOpenURLSourceApplication(*app, alipay("9000"), "com.alipay.iphoneclient", Value()),
              false);
    EXPECT_EQ(delegate->applicationOpenURLSourceApplication(*app, qqCallback, "com.tencent.mqq", Value()), true);
    // Declined by the share library, taken by WeChat.
    EXPECT_EQ(delegate->applicationOpenURLSourceApplication(*app, weChatPay(-2), "com.tencent.xin", Value()), true);
    EXPECT_EQ(delegate->applicationHandleOpenURL(*app, weChatPay(-2)), true);
    // handleOpenURL takes only WeChat's URL; the QQ callback is refused here, so the share library
    // still holds just one URL.
    EXPECT_EQ(delegate->applicationHandleOpenURL(*app, qqCallback), false);
    host.advance(6);
    EXPECT_EQ(tab(4)->viewControllers().size(), 2u);
    EXPECT_EQ(URLSchemeShareLibrary::shared().handledURLs().size(), 1u);
}

TEST_F(ReturnURLTest, WeChatPayResultWaitsOnPaymentBoardsWithAStoredOrder) {
    struct Case {
        std::function<std::shared_ptr<UIViewController>()> board;
        const char* orderID;  // stored before WeChat opened
        int ret;
        const char* overlay;  // right after the result
        const char* opened;   // five seconds later
    };
    auto waitPay = [] { return std::make_shared<VLWaitPayBoard>(); };
    auto confirm = [] { return std::make_shared<VLConfirmOrderBoard>(); };
    auto complete = [] { return std::make_shared<VLOrderCompleteBoard>(); };
    // Rets 0 and -1 both start the wait on a payment board that has a stored order; -2 shows the
    // cancel message; with no stored order, or on a complete board, nothing happens.
    const std::vector<Case> cases{
        {waitPay, "VL-W1", 0, "等待支付结果5", "VL-W1"},  {confirm, "VL-W2", -1, "等待支付结果5", "VL-W2"},
        {confirm, "VL-W3", -2, "用户中途取消!", ""},       {waitPay, nullptr, 0, "", ""},
        {complete, "VL-W5", 0, "", ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Each case starts from tab 4's root with no stored ID, so an earlier case's board or
        // order cannot change the outcome.
        tab(4)->popToRootViewControllerAnimated(false);
        NSUserDefaults::standardUserDefaults().removeObjectForKey(VLOrderIDDefaultsKey);
        host.runPending();
        payingOn(cases[i].orderID, cases[i].board());
        EXPECT_TRUE(app->openIncomingURL(weChatPay(cases[i].ret)));
        host.runPending();
        EXPECT_EQ(overlayText(), cases[i].overlay);
        host.advance(5);
        if (*cases[i].opened) {
            EXPECT_EQ(openedOrder(), cases[i].opened);
            EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey(VLOrderIDDefaultsKey));
        } else {
            // In the last case the complete board is itself the second board, so only a depth
            // above two would mean a complete board was pushed.
            EXPECT_FALSE(std::dynamic_pointer_cast<VLOrderCompleteBoard>(tab(4)->topViewController()) &&
                         tab(4)->viewControllers().size() > 2);
        }
        // Five more seconds let any remaining overlay or wait finish before the next case begins.
        host.advance(5);
    }
}

}  // namespace
