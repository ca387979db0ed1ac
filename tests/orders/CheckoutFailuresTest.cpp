// What the checkout boards show when the shop cannot be reached or will not answer: the
// payment result's network message, and confirm order's coupon messages.

#include "SignedInFixture.h"

#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "net/HTTPEngine.h"
#include "tests/support/CartLine.h"

namespace {

class CheckoutFailuresTest : public SignedInTest {
protected:
    // The body must not be empty, since front() is read unchecked. A body that starts with '<' is
    // labelled text/html, so an HTML page goes out as a page rather than as the JSON the app
    // expects.
    void script(const std::string& path, const std::string& body) {
        testshop::ScriptedReply reply;
        reply.body = body;
        if (body.front() == '<') reply.contentType = "text/html";
        server->scriptReply(path, reply);
    }
    // An HTML gateway-error page served on a path that normally answers JSON. script labels it
    // text/html because it starts with '<'.
    static constexpr const char* kUnreachable = "<html>502 Bad Gateway</html>";
};

TEST_F(CheckoutFailuresTest, WithoutAnAnswerThePaymentResultSaysSoAndShowsNoBanner) {
    script("/Order/PaySuccess", kUnreachable);
    auto result = std::make_shared<VLOrderCompleteBoard>();
    // Set before the push, so the board already has the order number when it asks
    // /Order/PaySuccess.
    result->setOrder_ID("VL202612010001");
    nav->pushViewController(result, false);
    // waitFor polls until the network-error text is on the overlay. The streamed overlayText()
    // prints what was shown if it never appears.
    ASSERT_TRUE(waitFor([&] { return overlayText() == "网络错误或请求超时"; })) << overlayText();
    // Exactly one request: the failure is not asked again.
    EXPECT_EQ(requestsTo("/Order/PaySuccess"), 1);
    EXPECT_FALSE(result->getData());
    EXPECT_FALSE(result->success());
    // Neither banner: the first row stays the empty one.
    EXPECT_FALSE(driver.findByText("订单失败！"));
    EXPECT_FALSE(driver.findByText("订单号：VL202612010001"));
    // Row 0 keeping 118 points is the test that it is still the empty row, not a banner row.
    EXPECT_EQ(result->tableViewHeightForRowAtIndexPath(*result->tableView(), NSIndexPath::indexPathForRow(0, 0)), 118);
}

TEST_F(CheckoutFailuresTest, ConfirmOrderSaysWhenTheCouponsCannotBeHadAndThatNoneCanBeUsed) {
    struct Case {
        const char* reply;
        const char* overlay;  // shown while the board loads
    } cases[] = {
        {kUnreachable, "请求超时或错误"},
        {R"({"Code": 500, "Data": [], "Message": "系统繁忙"})", ""},
        {R"({"Code": 200, "Data": [], "Message": ""})", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.reply);
        script("/Order/OrderTicket", c.reply);
        auto line = testCartLine();
        auto confirm = std::make_shared<VLConfirmOrderBoard>();
        confirm->setProducts({line});
        confirm->setTotalPrice("80.00");
        // Counted before the push, so the wait needs a request from this board and is not met by
        // earlier cases.
        const int asked = requestsTo("/Order/OrderTicket");
        nav->pushViewController(confirm, false);
        // Asked, and the answer taken in once nothing is left on the way.
        ASSERT_TRUE(waitFor([&] { return requestsTo("/Order/OrderTicket") > asked && HTTPEngine::shared().activeCount() == 0; }));
        EXPECT_EQ(overlayText(), c.overlay);
        EXPECT_TRUE(confirm->discountArray().empty());
        // Lets the load's overlay go, so the next overlayText() check sees only the coupon
        // message.
        host.advance(3);
        // Opening the coupons with none to offer says so, and no row opens.
        ASSERT_TRUE(driver.tap(driver.findByAccessibilityIdentifier("CouponSectionToggle")));
        host.advance(0.5);
        EXPECT_EQ(overlayText(), "没有可用的优惠券");
        // Section 3 is the coupon section the toggle opens.
        EXPECT_EQ(confirm->tableViewNumberOfRowsInSection(*confirm->tableView(), 3), 0);
        host.advance(3);
        // Back to the root so the next case pushes a fresh board against its own scripted reply.
        nav->popToRootViewControllerAnimated(false);
        host.advance(0.5);
    }
}

TEST_F(CheckoutFailuresTest, AnOrderFeeBeyondWhatCanBeCountedIsRefusedBeforeAnythingIsSent) {
    // Checked first, so a missing address is not mistaken for the fee check failing.
    ASSERT_TRUE(FKUser::sharedInstance()->address()) << "the customer has a default address";
    // Twenty nines before the point, beyond even an unsigned 64-bit integer (at most about
    // 1.8e19).
    auto line = testCartLine("99999999999999999999.00");
    auto confirm = std::make_shared<VLConfirmOrderBoard>();
    confirm->setProducts({line});
    confirm->setTotalPrice(line->goods->present);
    nav->pushViewController(confirm, false);
    // Waits for the single coupon request to finish, so the board is settled before paying is
    // chosen.
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Order/OrderTicket") == 1 && HTTPEngine::shared().activeCount() == 0; }));
    host.advance(3);
    ASSERT_TRUE(driver.tapAccessibilityLabel("货到付款"));
    host.advance(0.3);
    tapText("提交订单");
    host.advance(0.5);
    EXPECT_EQ(overlayText(), "订单金额超出范围，无法提交");
    // The amount is refused on the device: no submit request reaches the server.
    EXPECT_EQ(requestsTo("/Order/OrderSubmitV2"), 0);
    EXPECT_EQ(confirm, top<VLConfirmOrderBoard>());
}

}  // namespace
