// What one customer may make the shop keep by ordering: anyone can be a customer, so an
// order holds only so many lines, a customer makes only so many orders in a day however
// they are paid, and an order is handed only so many payment attempts. Beyond them the
// request is refused with a message; what was kept stays, and another customer is served
// as before.

#include <algorithm>
#include <string>
#include <vector>

#include "PaymentFixture.h"

namespace testshop {
namespace {

constexpr const char* kTooManyToday = "今日下单过多，请明天再试";
constexpr const char* kTooManyAttempts = "该订单支付次数过多，请重新下单";

class OrderLimits : public PaymentFixture {
protected:
    static nlohmann::json lines(std::size_t count) {
        auto list = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i) list.push_back(line("1001", 1, "166.90"));
        return list;
    }
    std::size_t ordersOf(std::int64_t cusNo) { return server->state().orders.list(cusNo, false, 0, 1000).size(); }

    // The other demo customer's order of one line to her own address, in her own session.
    nlohmann::json othersOrder(const std::string& payMode) {
        auto mine = sessionToken;
        signIn(kOtherPhone, kOtherPassword);
        auto a = server->state().addresses.list(kOtherCusNo).at(0);
        auto body = submitBody({line("1001", 1, "166.90")}, "166", payMode);
        body.update({{"CusNo", std::to_string(kOtherCusNo)}, {"ReceiveMan", a.name}, {"Phone", a.phone},
                     {"Province", a.province}, {"City", a.city}, {"Area", a.area}, {"Street", a.street},
                     {"DetailAddress", a.detail}});
        auto reply = order("/Order/OrderSubmitV2", body);
        sessionToken = mine;
        return reply;
    }
};

TEST_F(OrderLimits, AnOrderHoldsAtMostSoManyLines) {
    const auto most = CustomerLimits().linesPerOrder;
    struct Case {
        std::size_t lines;
        const char* payMode;
        int code;
    } cases[] = {
        {most + 1, "货到付款", 510},
        {most + 1, "支付宝", 510},
        {most, "货到付款", 200},
        {most, "支付宝", 200},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, " + c.payMode);
        const auto before = ordersOf(kDemoCusNo);
        auto reply = submit(lines(c.lines), std::to_string(166 * c.lines), c.payMode);
        ASSERT_EQ(reply["Code"], c.code) << reply.dump();
        if (c.code != 200) {
            EXPECT_EQ(reply["Message"], "一个订单最多" + std::to_string(most) + "种商品");
            EXPECT_EQ(ordersOf(kDemoCusNo), before);
            continue;
        }
        auto placed = server->state().orders.find(reply["Data"]["out_trand_no"]);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->lines.size(), most);
    }
}

// Every attempt the order was handed counts, the submission's included; beyond them the
// order stays as it was and the last attempt handed out still pays it.
TEST_F(OrderLimits, AnOrderIsHandedOnlySoManyPaymentAttempts) {
    const auto most = CustomerLimits().paymentAttemptsPerOrder;
    auto last = submit({line("1001", 1, "166.90")}, "166", "微信");
    ASSERT_EQ(last["Code"], 200) << last.dump();
    const std::string number = last["Data"]["out_trand_no"];
    for (std::size_t attempt = 2; attempt <= most; ++attempt) {
        // Each way in turn, Alipay last.
        last = order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", (most - attempt) % 2 ? "微信" : "支付宝"}});
        ASSERT_EQ(last["Code"], 200) << attempt << ": " << last.dump();
    }
    for (auto* mode : {"支付宝", "微信"}) {
        auto refused = order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", mode}});
        EXPECT_EQ(refused["Code"], 423) << mode << ": " << refused.dump();
        EXPECT_EQ(refused["Message"], kTooManyAttempts) << mode;
    }
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);

    // Another order is paid again as before.
    auto another = submit({line("1001", 1, "166.90")}, "166");
    ASSERT_EQ(another["Code"], 200) << another.dump();
    EXPECT_EQ(order("/Order/ReOrder", {{"OrderNo", another["Data"]["out_trand_no"]}, {"PayMode", "微信"}})["Code"], 200);

    ASSERT_EQ(alipayPaid(last, "A1")["Code"], 200);
    EXPECT_EQ(stateOf(number), OrderPaid);
}

class OrdersADay : public OrderLimits {
protected:
    static constexpr std::size_t kPerDay = 6;
    void configure(ServerOptions& options) override { options.customerLimits.ordersPerDay = kPerDay; }
};

// Paid, paid on delivery or lapsed, every order of the last 24 hours of the shop's clock
// counts; one leaves the count as it turns a day old.
TEST_F(OrdersADay, ACustomerMakesOnlySoManyOrdersInADayHoweverPaid) {
    const std::int64_t start = clock.load();
    const char* modes[] = {"支付宝", "微信", "货到付款"};
    std::vector<std::string> placed;
    for (std::size_t i = 0; i < kPerDay; ++i) {  // one an hour; those left unpaid lapse
        auto reply = submit({line("1001", 1, "166.90")}, "166", modes[i % 3]);
        ASSERT_EQ(reply["Code"], 200) << i << ": " << reply.dump();
        if (i == 0) {
            ASSERT_EQ(alipayPaid(reply, "A1")["Code"], 200);
        }
        placed.push_back(reply["Data"]["out_trand_no"]);
        clock += 3600;
    }
    const auto ticket = collect("1");
    for (auto* mode : modes) {
        auto refused = submit({line("1001", 1, "166.90")}, "156", mode, ticket);
        EXPECT_EQ(refused["Code"], 423) << mode << ": " << refused.dump();
        EXPECT_EQ(refused["Message"], kTooManyToday) << mode;
    }
    EXPECT_EQ(stateOf(placed[0]), OrderPaid);
    EXPECT_EQ(stateOf(placed[1]), OrderInvalid);
    EXPECT_EQ(stateOf(placed[2]), OrderCashOnDelivery);
    // Nothing was made or spent for the refusals.
    auto offered = offeredTickets("166");
    EXPECT_NE(std::find(offered.begin(), offered.end(), ticket), offered.end());
    const auto made = ordersOf(kDemoCusNo);

    auto others = othersOrder("货到付款");
    EXPECT_EQ(others["Code"], 200) << others.dump();

    struct Step {
        std::int64_t at;  // seconds after the first order
        int code;
    } steps[] = {
        {24 * 3600 - 1, 423},
        {24 * 3600, 200},  // the first turns a day old
        {24 * 3600, 423},
        {25 * 3600 - 1, 423},
        {25 * 3600, 200},
    };
    int sent = 0;
    for (auto& s : steps) {
        clock = start + s.at;
        auto body = submitBody({line("1001", 1, "166.90")}, "166", "货到付款");
        body["Remark"] = std::to_string(sent++);  // never the signature of one sent before
        EXPECT_EQ(order("/Order/OrderSubmitV2", body)["Code"], s.code) << s.at;
    }
    EXPECT_EQ(ordersOf(kDemoCusNo), made + 2);
}

}  // namespace
}  // namespace testshop
