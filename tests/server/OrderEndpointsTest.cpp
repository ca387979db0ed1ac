/*
 * Tests the order list, which is served only on its own TLS listener. orders() opens a
 * certificate-checked client to the order port, signs the paging body for /Order/OrderList, sends
 * it with the session's authorization header and unwraps the reply envelope. The fixture signs in
 * the demo customer before each test, so requests for kDemoCusNo start with a valid session. The
 * tests cover paging and newest-first order, the state filter, the fields of each order, and
 * refusals of bad paging, other customers, missing sessions and the web listener.
 */
#include <set>

#include "ShopServerFixture.h"

namespace testshop {
namespace {

class OrderEndpoints : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        signIn(kDemoPhone, kDemoPassword);
    }
    // A signed JSON post over the order API's verified TLS.
    nlohmann::json orders(std::int64_t cusNo, const std::string& which, int skip, int take = 10) {
        // A new client per call, so each request stands alone and only the signed body and
        // authorization header carry the session.
        httplib::SSLClient order("127.0.0.1", server->orderPort());
        order.set_ca_cert_path(server->caFilePath().c_str());
        order.enable_server_certificate_verification(true);
        auto body = signedBody({{"CusNo", std::to_string(cusNo)}, {"OrderState", which}, {"Skip", std::to_string(skip)},
                                {"Take", std::to_string(take)}},
                               "/Order/OrderList");
        return envelopeOf(order.Post("/Order/OrderList", authorization(), body.dump(), "application/json"));
    }
};

TEST_F(OrderEndpoints, TheListPagesTheCustomersOwnOrdersNewestFirst) {
    auto first = orders(kDemoCusNo, "ALL", 0);
    ASSERT_EQ(first["Code"], 200) << first.dump();
    ASSERT_EQ(first["Data"].size(), 10u);
    auto second = orders(kDemoCusNo, "ALL", 10);
    // The demo customer has 14 orders, so the second page of ten holds 4.
    ASSERT_EQ(second["Data"].size(), 4u);  // fewer than ten: the list ends
    // CreateTime strings sort in time order, so the first entry being no smaller than the tenth
    // shows newest first.
    EXPECT_GE(first["Data"][0]["CreateTime"].get<std::string>(), first["Data"][9]["CreateTime"].get<std::string>());

    std::set<int> states;
    for (auto* page : {&first, &second}) {
        for (auto& order : (*page)["Data"]) {
            states.insert(order["OrderCate"].get<int>());
            EXPECT_EQ(order["ReceiveMan"].get<std::string>().rfind("王", 0), 0u) << order.dump();  // 10001's receivers only
            ASSERT_FALSE(order["OrderDetail"].empty());
            auto& line = order["OrderDetail"][0];
            // Image URLs are made absolute against the web listener's base URL.
            EXPECT_EQ(line["ImgUrl"].get<std::string>().rfind(server->webBaseURL() + "images/goods/", 0), 0u);
            for (auto* key : {"Product_ID", "Name", "OrderPrice", "OrderOldPrice", "Color_id", "Style_id"})
                EXPECT_TRUE(line[key].is_string()) << key;
            if (order["Issend"] == 1) {
                EXPECT_EQ(order["ExpressUrl"], server->webBaseURL() + "express/" + order["OrderNo"].get<std::string>());
            }
        }
    }
    // Across both pages all four OrderCate values occur.
    EXPECT_EQ(states, (std::set<int>{0, 1, 2, 3}));

    auto paid = orders(kDemoCusNo, "PAYED", 0, 50)["Data"];
    ASSERT_FALSE(paid.empty());
    // The PAYED filter returns only OrderCate 0. A take of 50 is within the accepted range.
    for (auto& order : paid) EXPECT_EQ(order["OrderCate"], 0);
    // Signing in again replaces sessionToken, so the next request speaks for customer 10002.
    signIn("13900139000", "shop2026");
    EXPECT_EQ(orders(10002, "ALL", 0)["Data"].size(), 3u);
}

TEST_F(OrderEndpoints, BadPagesAndStatesAreRefusedAndTheWebListenerHasNoOrders) {
    EXPECT_EQ(orders(kDemoCusNo, "SOME", 0)["Code"], 400);
    EXPECT_EQ(orders(kDemoCusNo, "ALL", -10)["Code"], 400);
    EXPECT_EQ(orders(kDemoCusNo, "ALL", 0, 0)["Code"], 400);
    EXPECT_EQ(orders(kDemoCusNo, "ALL", 0, 1000)["Code"], 400);
    // A valid session asking for another customer's orders gets 421, not an empty page.
    EXPECT_EQ(orders(10002, "ALL", 0)["Code"], 421);  // another customer's orders
    sessionToken.clear();
    EXPECT_EQ(orders(kDemoCusNo, "ALL", 0)["Code"], 420);
    // postJson goes to the web listener, which has no order list route.
    EXPECT_EQ(postJson("/Order/OrderList", {{"CusNo", "10001"}, {"OrderState", "ALL"}, {"Skip", "0"}, {"Take", "10"}})["Code"],
              404);
}

}  // namespace
}  // namespace testshop
