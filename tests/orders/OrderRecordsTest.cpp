/*
 * Checks how the order list request is sent and how its replies become order objects: the paging
 * fields, the state filter, lenient reading of mixed field types, error replies, and the static
 * helpers for state text, pay mode text, coupons and cart lines. Every request goes through load,
 * which calls VLOrderObj::ordersReq and waits until either its success or its failure block has
 * set done, so each call yields one finished reply. script replaces the shop server's answer for
 * the order list path with a fixed JSON body, so a test can feed records the demo data does not
 * contain.
 */
#include <set>

#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Order/VLOrderObj.h"
#include "Orders/Order/VLProduct.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "SignedInFixture.h"
#include "foundation/JSON.h"

namespace {

class OrderRecordsTest : public SignedInTest {
protected:
    // One reply to a list request: done turns true in whichever block runs, and orders or error
    // holds what that block carried.
    struct Page {
        bool done = false;
        std::vector<std::shared_ptr<VLOrderObj>> orders;
        std::shared_ptr<NSError> error;
    };
    // Asks for page number page and waits in waitFor until a block has run; isFinished false sends
    // OrderState ALL and true sends PAYED, as the first test checks. If waitFor gives up, the
    // expectation fails and a Page with done still false comes back.
    Page load(std::int64_t page, bool isFinished) {
        Page result;
        VLOrderObj::ordersReq(
            page, isFinished,
            [&](const std::vector<std::shared_ptr<VLOrderObj>>& orders) { result.orders = orders, result.done = true; },
            [&](const std::shared_ptr<NSError>& error) { result.error = error, result.done = true; });
        EXPECT_TRUE(waitFor([&] { return result.done; }));
        return result;
    }
    // Makes the server answer the order list path with body, marked as JSON.
    void script(const std::string& body) {
        testshop::ScriptedReply reply;
        reply.body = body;
        reply.contentType = "application/json";
        server->scriptReply("/Order/OrderList", reply);
    }
};

// The fixture's customer has fourteen orders, so page 0 holds ten and page 1 the other four; Skip
// is the page times Take, e.g. page 1 gives 1 × 10 = 10.
TEST_F(OrderRecordsTest, TheServersOrdersArriveInEveryStateTenAPage) {
    auto first = load(0, false);
    // The streamed message is only evaluated when the assertion fails, that is when error is set,
    // so it is never read through a null pointer.
    ASSERT_FALSE(first.error) << first.error->localizedDescription();
    ASSERT_EQ(first.orders.size(), 10u);
    auto sent = lastRequestTo("/Order/OrderList");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("CusNo"), "10001");
    EXPECT_EQ(sent->field("OrderState"), "ALL");
    EXPECT_EQ(sent->field("Skip"), "0");
    EXPECT_EQ(sent->field("Take"), "10");
    EXPECT_EQ(sent->signature, testshop::SignatureStatus::Valid);

    auto second = load(1, false);
    EXPECT_EQ(lastRequestTo("/Order/OrderList")->field("Skip"), "10");
    ASSERT_EQ(second.orders.size(), 4u);
    std::set<std::string> states;
    // Every order on both pages must map to a state text and image and carry at least one product
    // line with goods, colour, a coupon and an address filled in.
    for (auto* page : {&first, &second}) {
        for (auto& order : page->orders) {
            auto text = VLOrderObj::descByState(order->orderState);
            ASSERT_TRUE(text) << order->orderNo;
            states.insert(*text);
            EXPECT_TRUE(VLOrderObj::imageByState(order->orderState));
            ASSERT_FALSE(order->products.empty());
            auto& line = order->products.front();
            EXPECT_GT(line->num, 0);
            EXPECT_FALSE(line->goods->name.empty());
            EXPECT_FALSE(line->goods->present.empty());
            EXPECT_FALSE(line->color->color_Nm.value_or("").empty());
            ASSERT_TRUE(order->discountModel);
            ASSERT_TRUE(order->address);
            EXPECT_FALSE(order->address->province()->name().empty());
            EXPECT_EQ(order->address->addrId(), 0);
            // Only sent orders are checked for a tracking link, built from the web base URL,
            // "express/" and the order number.
            if (order->issend) {
                EXPECT_EQ(order->expressUrl, server->webBaseURL() + "express/" + order->orderNo);
            }
        }
    }
    // Across all fourteen demo orders the state texts must be exactly these four, so a state that
    // gains or loses a text fails here.
    EXPECT_EQ(states, (std::set<std::string>{"已付款", "货到付款", "订单已失效", "待付款"}));

    // With isFinished true every returned order must be in the paid state.
    auto paid = load(0, true);
    EXPECT_EQ(lastRequestTo("/Order/OrderList")->field("OrderState"), "PAYED");
    ASSERT_FALSE(paid.orders.empty());
    for (auto& order : paid.orders) EXPECT_EQ(order->orderState, VLOrderStatePaid);
}

TEST_F(OrderRecordsTest, RecordsAreReadLeniently) {
    // Data is a single object rather than an array, numbers arrive as text and text as numbers,
    // Issend is null, there is no area, no TicketInfo, and one OrderDetail entry is null.
    script(R"({"Code":"200","Message":"","Data":{
        "OrderNo":"N1","OrderCate":"3","Issend":null,"CreateTime":"2026-12-01 10:00:00","TicketFee":5,
        "ReceiveMan":"赵新","Phone":13712345678,"ProvinceId":"11","Province":"北京市","CityId":1101,
        "OrderDetail":[null,{"Name":"奶粉","CanReview":true,"OrderPrice":12.5,"Color_id":7},{"OrderNum":"2","CanReview":"0"}]}})");
    // Page 3 sends Skip 3 × 10 = 30.
    auto page = load(3, false);
    EXPECT_EQ(lastRequestTo("/Order/OrderList")->field("Skip"), "30");
    ASSERT_EQ(page.orders.size(), 1u);  // one object counts as a list of one
    auto order = page.orders[0];
    // With OrderCate "3" the order reads as awaiting payment.
    EXPECT_EQ(order->orderState, VLOrderStateAwaitingPayment);
    // A null Issend reads as 0, so this order is treated as not sent.
    EXPECT_EQ(order->issend, 0);
    // Numeric TicketFee and Phone come back as text, while the text ProvinceId "11" reads as the
    // number 11.
    EXPECT_EQ(order->ticketFee, "5");
    EXPECT_EQ(order->address->mobile(), "13712345678");
    EXPECT_EQ(order->address->province()->entity_id(), 11);
    // A missing area still yields an area object, with id 0 and an empty name.
    EXPECT_EQ(order->address->area()->entity_id(), 0);
    EXPECT_EQ(order->address->area()->name(), "");
    // No TicketInfo: still a coupon, with nothing in it.
    ASSERT_TRUE(order->discountModel);
    EXPECT_FALSE(order->discountModel->price);
    EXPECT_FALSE(order->discountModel->TicketNo);
    ASSERT_EQ(order->products.size(), 2u);  // the null line is skipped
    // The first kept line has no OrderNum, so num is 0; its numeric OrderPrice 12.5 becomes the
    // text "12.5" and Color_id 7 the text "7".
    EXPECT_EQ(order->products[0]->num, 0);
    EXPECT_TRUE(order->products[0]->color->canReview);
    EXPECT_EQ(order->products[0]->goods->present, "12.5");
    EXPECT_EQ(order->products[0]->color->color_ID, "7");
    EXPECT_EQ(order->products[1]->num, 2);
    // CanReview true reads as true and the text "0" as false.
    EXPECT_FALSE(order->products[1]->color->canReview);

    // Each case gives a whole reply body, how many orders it must yield, and the error code and
    // message expected when an error is expected.
    struct Case { const char* body; std::size_t orders; long code; const char* description; };
    const Case cases[] = {
        {R"({"Code":200,"Data":[]})", 0, 0, ""},
        {R"({"Code":200})", 0, 0, ""},
        {R"({"Code":200,"Data":[null,1,"x"]})", 0, 0, ""},
        {R"({"Code":500,"Message":"服务器繁忙"})", 0, 500, "服务器繁忙"},
        {R"({"Data":[]})", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        script(c.body);
        auto result = load(0, false);
        EXPECT_EQ(result.orders.size(), c.orders);
        // An error is expected when the code is nonzero or the body has no Code at all; the
        // missing-Code case expects code 0 and an empty message. A 200 reply without usable Data
        // succeeds with no orders, e.g. [null,1,"x"] drops all three entries.
        if (c.code || std::string(c.body).find("Code") == std::string::npos) {
            ASSERT_TRUE(result.error);
            EXPECT_EQ(result.error->domain(), "[Error]");
            EXPECT_EQ(result.error->code(), c.code);
            EXPECT_EQ(result.error->localizedDescription(), c.description);
        } else {
            EXPECT_FALSE(result.error);
        }
    }
}

TEST_F(OrderRecordsTest, StatesPayModesCouponsAndCartLines) {
    // Values outside the known states, here 4 and -1, give neither a text nor an image.
    for (std::int64_t state : {4, -1}) {
        EXPECT_FALSE(VLOrderObj::descByState(state));
        EXPECT_FALSE(VLOrderObj::imageByState(state));
    }
    EXPECT_EQ(payModeText(VLPayModeWeChat), "微信");
    EXPECT_EQ(payModeText(VLPayModeAlipay), "支付宝");
    EXPECT_EQ(payModeText(VLPayModeCashOnDelivery), "货到付款");
    // An unknown pay mode such as 7 falls back to one fixed text.
    EXPECT_EQ(payModeText(7), "位置");

    // TicketInfo becomes the coupon: Amount 50 turns into the text "50", a null Title into "", the
    // absent TicketType into nothing, and "1" for IsReceived into true.
    auto coupon = VLOrderObj::orderObjFromDic(JSONSerialization::decode(
        R"({"TicketInfo":{"Amount":50,"Title":null,"IsReceived":"1","TicketNo":"TK1","TicketFee":"10.00"}})"))->discountModel;
    EXPECT_EQ(coupon->price, "50");
    EXPECT_EQ(coupon->title, "");
    EXPECT_FALSE(coupon->ticketType);
    EXPECT_TRUE(coupon->isReceived);
    EXPECT_EQ(coupon->TicketNo, "TK1");
    EXPECT_EQ(coupon->ticketFee, "10.00");

    // A cart line dictionary: Num "4" becomes the number 4, MarketPrice goes to goods->original,
    // and canReview stays false when CanReview is absent.
    auto line = VLProduct::modelShopListDic(JSONSerialization::decode(
        R"({"OrderNo":"C1","OrderCase":3,"OrderCate":1,"Color_Nm":"红","Color_id":"2","Style_Nm":"大","Style_id":"5",
            "Num":"4","ImgUrl":"http://x/p.jpg","Limit":"2","MarketPrice":"20","Name":"外套","Price":"15","Product_ID":"1001"})"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->orderNo, "C1");
    EXPECT_EQ(line->orderState, 3);  // OrderCase, not OrderCate
    EXPECT_EQ(line->num, 4);
    EXPECT_EQ(line->color->color_ID, "2");
    EXPECT_EQ(line->color->style_ID, "5");
    EXPECT_FALSE(line->color->canReview);
    EXPECT_EQ(line->goods->limit, "2");
    EXPECT_EQ(line->goods->original, "20");
    EXPECT_EQ(line->goods->product_ID, "1001");
    // A null value yields no line at all.
    EXPECT_FALSE(VLProduct::modelShopListDic(Value::null()));
}

}  // namespace
