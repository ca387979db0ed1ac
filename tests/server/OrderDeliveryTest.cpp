// The warehouse and carrier test routes and the logistics pages they open.

#include <set>

#include "ShopServerFixture.h"
#include "ShopState.h"
#include "tests/support/DemoOrders.h"

namespace testshop {
namespace {

// Signs in as customer 10004 before each test. waiting holds that customer's demo order with
// serial 4001.
class OrderDelivery : public ShopServerFixture {
protected:
    static constexpr const char* kRegularPhone = "15800158000";
    static constexpr std::int64_t kRegular = 10004;
    std::string waiting;  // the regular's, paid and not yet sent

    void SetUp() override {
        ShopServerFixture::SetUp();
        signIn(kRegularPhone, "orders2026");
        waiting = regularsOrder("4001");
    }
    // Order numbers come from the seeded state by customer and serial, so tests do not hard-code
    // them.
    std::string regularsOrder(const char* serial) { return demoOrderNo(server->state(), kRegular, serial); }
    // The test routes take OrderNo as a plain form on the web listener and answer in the usual
    // envelope.
    nlohmann::json route(const std::string& path, const std::string& orderNo) {
        return envelopeOf(web->Post(path.c_str(), httplib::Params{{"OrderNo", orderNo}}));
    }
    // A failed GET is recorded and yields an empty body, so the later find checks fail instead of
    // dereferencing a null result.
    std::string page(const std::string& address) {
        auto result = web->Get(address.c_str());
        EXPECT_TRUE(result) << address;
        return result ? result->body : "";
    }
    // The regular's order of that number as the order list answers it.
    nlohmann::json listed(const std::string& orderNo) {
        httplib::SSLClient order("127.0.0.1", server->orderPort());
        order.set_ca_cert_path(server->caFilePath().c_str());
        order.enable_server_certificate_verification(true);
        // Pages of ten at skips 0, 10 and 20 cover the regular's 25 orders. If the number appears
        // on none of them, the result is null.
        for (int skip = 0; skip < 30; skip += 10) {
            auto body = signedBody({{"CusNo", std::to_string(kRegular)}, {"OrderState", "ALL"},
                                    {"Skip", std::to_string(skip)}, {"Take", "10"}},
                                   "/Order/OrderList");
            auto reply = envelopeOf(order.Post("/Order/OrderList", authorization(), body.dump(), "application/json"));
            for (auto& entry : reply["Data"])
                if (entry["OrderNo"] == orderNo) return entry;
        }
        return nullptr;
    }
};

TEST_F(OrderDelivery, ShippingOpensTheOrdersOwnLogisticsPageAndReceivingLetsItsLinesBeReviewed) {
    auto before = listed(waiting);
    ASSERT_EQ(before["Issend"], 0);
    // Before shipping, the logistics page lacks the shipped step.
    EXPECT_EQ(page(std::string("/express/") + waiting).find("商家已发货"), std::string::npos);

    auto shipped = route("/_test/order/ship", waiting);
    ASSERT_EQ(shipped["Code"], 200) << shipped.dump();
    const std::string address = server->webBaseURL() + "express/" + waiting;
    EXPECT_EQ(shipped["Data"]["ExpressUrl"], address);
    auto after = listed(waiting);
    EXPECT_EQ(after["Issend"], 1);
    EXPECT_EQ(after["ExpressUrl"], address);
    // Shipped but not yet received, no line can be reviewed.
    for (auto& line : after["OrderDetail"]) EXPECT_EQ(line["CanReview"], false);

    // The client query parameter does not change which order the page shows.
    auto fresh = page(std::string("/express/") + waiting + "?client=ios");
    EXPECT_NE(fresh.find(std::string("订单编号: ") + waiting), std::string::npos);
    EXPECT_NE(fresh.find("商家已发货"), std::string::npos);
    EXPECT_EQ(fresh.find("快件已到达转运中心"), std::string::npos);  // not yet, on the shop's clock
    // Moving the shop's clock on 12 hours makes the transit step appear, so the steps are timed
    // from the shipping moment.
    clock += 12 * 3600;
    EXPECT_NE(page(std::string("/express/") + waiting).find("快件已到达转运中心"), std::string::npos);

    // Receiving adds the signed-for step and makes every line reviewable.
    ASSERT_EQ(route("/_test/order/receive", waiting)["Code"], 200);
    auto arrived = page(std::string("/express/") + waiting);
    EXPECT_NE(arrived.find("已签收"), std::string::npos);
    auto received = listed(waiting);
    for (auto& line : received["OrderDetail"]) EXPECT_EQ(line["CanReview"], true);
}

TEST_F(OrderDelivery, OnlyPaidOrdersShipAndOnlyShippedOnesArrive) {
    struct Case {
        const char* path;
        std::string orderNo;
        int code;
    } cases[] = {
        {"/_test/order/ship", regularsOrder("4002"), 530},     // awaiting payment
        {"/_test/order/ship", regularsOrder("4000"), 530},     // invalid
        {"/_test/order/ship", "VL209901010000", 513},          // unknown
        {"/_test/order/ship", "", 400},
        {"/_test/order/receive", waiting, 531},                // not sent yet
        {"/_test/order/receive", "VL209901010000", 513},
        {"/_test/order/ship", regularsOrder("4006"), 200},     // cash on delivery, sent again: still one page
        {"/_test/order/receive", regularsOrder("4003"), 200},  // a demo order sent before times were kept
    };
    // Each case runs against the same seeded state, in order. The cash-on-delivery order 4006 can
    // be shipped although it was already sent.
    for (auto& c : cases) EXPECT_EQ(route(c.path, c.orderNo)["Code"], c.code) << c.path << " " << c.orderNo;
    // A refused ship leaves the order unsent in the list.
    EXPECT_EQ(listed(regularsOrder("4002"))["Issend"], 0);
    EXPECT_NE(page("/express/" + regularsOrder("4003")).find("已签收"), std::string::npos);
}

TEST_F(OrderDelivery, PagesOfUnknownOrUnsentOrdersSayThereIsNoNewsAndOddNamesAreNotPages) {
    for (const auto& orderNo : {std::string("VL209901010000"), regularsOrder("4002")})
        EXPECT_NE(page("/express/" + orderNo).find("暂无物流信息"), std::string::npos) << orderNo;
    // An order name holding percent-encoded markup gets a page with no logistics text at all.
    auto odd = web->Get("/express/VL2026%3Cb%3E");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->body.find("物流"), std::string::npos);
}

// A demo order made yesterday after the hour the shop starts at: a day after it was made
// has not come yet, so it went out when the shop started, and stays so.
class DemoOrderDelivery : public OrderDelivery {
protected:
    // The clock is set before the base SetUp, so the server starts at that moment.
    void SetUp() override {
        clock = kStartTime - (7 * 3600 + 52 * 60);  // 08:08 in China
        OrderDelivery::SetUp();
    }
    std::string shippedTime(const std::string& orderNo) {
        const std::string step = "商家已发货<div class=\"time\">";
        auto body = page("/express/" + orderNo);
        auto at = body.find(step);
        // Takes the 16 characters after the shipped step's time div: a date, hour and minute, the
        // same form as chinaDateTime cut to 16.
        return at == std::string::npos ? "" : body.substr(at + step.size(), 16);
    }
};

TEST_F(DemoOrderDelivery, AShippedDemoOrderKeepsOneShippingTimeNotAfterNow) {
    const auto orderNo = demoOrderNo(server->state(), kDemoCusNo, "1481");
    // started is the shop's start time to the minute. Demo order 1481 must show that as its
    // shipping time while the clock moves on by minutes and then by days.
    const auto started = chinaDateTime(clock.load()).substr(0, 16);
    EXPECT_EQ(shippedTime(orderNo), started);
    clock += 12 * 60;
    EXPECT_EQ(shippedTime(orderNo), started);
    clock += 3 * 24 * 3600;
    EXPECT_EQ(shippedTime(orderNo), started);
    // An older one went out a day after it was made.
    const auto older = demoOrderNo(server->state(), kDemoCusNo, "1333");
    const auto made = server->state().orders.find(older)->createTime;
    // From position 11 comes the hour and minute. Matching the order's creation time of day means
    // it shipped exactly a day after it was made.
    EXPECT_EQ(shippedTime(older).substr(11), made.substr(11, 5));
}

TEST_F(OrderDelivery, TheRegularHasTwentyFiveOrdersInEveryState) {
    std::set<std::pair<int, int>> seen;  // state and shipped
    int count = 0;
    // Reads the store directly rather than through the API. A take of 100 covers all 25 orders.
    for (auto& order : server->state().orders.list(kRegular, false, 0, 100)) {
        ++count;
        seen.insert(std::pair{order.state, order.shipped ? 1 : 0});
    }
    EXPECT_EQ(count, 25);
    // Each (state, shipped) pair must appear at least once among the regular's orders.
    for (auto kind : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}, std::pair{2, 0}, std::pair{3, 0}})
        EXPECT_TRUE(seen.count(kind)) << kind.first << "/" << kind.second;
}

}  // namespace
}  // namespace testshop
