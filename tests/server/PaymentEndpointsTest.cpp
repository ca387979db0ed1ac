#include "Money.h"
#include "ProviderSignature.h"
#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

// Goods 1001 sells at 166.90 without a limit; 1003 at 80.00, at most 2 a customer.
// Coupon rule 1 takes 10 off from 99, rule 2 takes 50 off from 199.
class PaymentEndpoints : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        signIn(kDemoPhone, kDemoPassword);
    }
    nlohmann::json order(const std::string& path, const nlohmann::json& body, bool sign = true) {
        httplib::SSLClient client("127.0.0.1", server->orderPort());
        client.set_ca_cert_path(server->caFilePath().c_str());
        client.enable_server_certificate_verification(true);
        auto sent = sign ? signedBody(body, path) : body;
        return envelopeOf(client.Post(path.c_str(), authorization(), sent.dump(), "application/json"));
    }
    static nlohmann::json line(const std::string& goods, int num, const std::string& price, const std::string& color = "1",
                               const std::string& style = "1") {
        return {{"Product_ID", goods}, {"Name", "x"}, {"Color_id", color}, {"Color_Nm", ""}, {"Style_id", style},
                {"Style_Nm", ""},      {"OrderNum", std::to_string(num)}, {"OrderPrice", price}, {"OrderOldPrice", price}};
    }
    nlohmann::json submitBody(nlohmann::json lines, const std::string& fee, const std::string& payMode = "支付宝",
                              const std::string& ticket = "") {
        return {{"CusNo", std::to_string(kDemoCusNo)}, {"OrderType", "ORDER_IOS"}, {"ReceiveMan", "王大维"},
                {"Phone", "13611112222"}, {"Province", "浙江省"}, {"City", "杭州市"}, {"Area", "西湖区"},
                {"Street", "西溪街道"}, {"DetailAddress", "文三路 259 号"}, {"PayMode", payMode},
                {"OrderDetail", lines}, {"TiketNo", ticket}, {"OrderFee", fee}, {"Receipt_Type", "00"},
                {"Receipt_Title", ""}, {"Remark", ""}};
    }
    nlohmann::json submit(nlohmann::json lines, const std::string& fee, const std::string& payMode = "支付宝",
                          const std::string& ticket = "") {
        return order("/Order/OrderSubmitV2", submitBody(std::move(lines), fee, payMode, ticket));
    }
    int stateOf(const std::string& orderNo) {
        auto found = server->state().orders.find(orderNo);
        return found ? found->state : -1;
    }
    nlohmann::json notify(const std::string& path, std::map<std::string, std::string> fields,
                          const std::string& key = "VelmoraDemoPayProviderKey2026") {
        fields["sign"] = providerSignature(fields, key);
        return envelopeOf(web->Post(path.c_str(), nlohmann::json(fields).dump(), "application/json"));
    }
    nlohmann::json alipayPaid(const std::string& orderNo, const std::string& amount) {
        return notify("/Pay/AlipayNotify", {{"out_trade_no", orderNo}, {"total_fee", amount}, {"trade_status", "TRADE_SUCCESS"}});
    }
    std::vector<std::string> offeredTickets(const std::string& total) {
        auto reply = order("/Order/OrderTicket", {{"CusNo", std::to_string(kDemoCusNo)}, {"OrderFee", total}}, false);
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        std::vector<std::string> numbers;
        for (auto& t : reply["Data"]) numbers.push_back(t["TicketNo"]);
        return numbers;
    }
    std::string collect(const std::string& rule) {
        auto reply = postJson("/Activity/GetTicket", {{"CusNo", std::to_string(kDemoCusNo)}, {"TicketRuleID", rule}}, false);
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        return reply["Data"]["TicketNo"];
    }
};

TEST_F(PaymentEndpoints, CartListsItsLinesAtTodaysPricesWithRecommendationsAndDeletesOne) {
    for (auto [goods, color, style] : {std::tuple{"1001", "1", "2"}, std::tuple{"1003", "1", "1"}})
        ASSERT_EQ(postJson("/Account/CartAdd", {{"Product_ID", goods}, {"Num", "2"}, {"CusNo", std::to_string(kDemoCusNo)},
                                                {"Color_ID", color}, {"Style_ID", style}})["Code"], 200);
    auto list = postJson("/Account/CartList", {{"CusNo", std::to_string(kDemoCusNo)}});
    ASSERT_EQ(list["Code"], 200) << list.dump();
    auto& lines = list["Data"]["CartList"];
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["Product_ID"], "1001");
    EXPECT_EQ(lines[0]["Price"], "166.90");
    EXPECT_EQ(lines[0]["Style_Nm"], "2段");
    EXPECT_EQ(lines[0]["Num"], 2);
    EXPECT_EQ(lines[1]["Limit"], "2");
    EXPECT_EQ(list["Data"]["ADList"].size(), 6u);

    auto removed = postJson("/Account/CartDelete", {{"CusNo", std::to_string(kDemoCusNo)}, {"Product_ID", "1001"},
                                                    {"Color_ID", "1"}, {"Style_ID", "2"}});
    EXPECT_EQ(removed["Code"], 200);
    EXPECT_EQ(postJson("/Account/CartDelete", {{"CusNo", std::to_string(kDemoCusNo)}, {"Product_ID", "1001"},
                                               {"Color_ID", "1"}, {"Style_ID", "2"}})["Code"], 518);
    EXPECT_EQ(server->state().carts.lines(kDemoCusNo).size(), 1u);
    EXPECT_EQ(postJson("/Account/CartList", {{"CusNo", std::to_string(kOtherCusNo)}})["Code"], 421);
}

TEST_F(PaymentEndpoints, TheShopPricesTheOrderAndRefusesWhatDoesNotMatch) {
    struct Case {
        const char* what;
        nlohmann::json body;
        int code;
    } cases[] = {
        {"cheaper price", submitBody({line("1001", 1, "1.00")}, "1"), 511},
        {"fee lowered", submitBody({line("1001", 1, "166.90")}, "16"), 511},
        {"fee with freight", submitBody({line("1001", 1, "166.90")}, "176"), 511},
        {"unknown goods", submitBody({line("999999", 1, "1.00")}, "1"), 440},
        {"unknown option", submitBody({line("1001", 1, "166.90", "9", "9")}, "166"), 441},
        {"none in stock", submitBody({line("1001", 1, "166.90", "1", "3")}, "166"), 442},
        {"beyond the limit", submitBody({line("1003", 3, "80.00")}, "240"), 443},
        {"no count", submitBody({line("1001", 0, "166.90")}, "0"), 510},
        {"no lines", submitBody(nlohmann::json::array(), "0"), 510},
        {"unknown pay mode", submitBody({line("1001", 1, "166.90")}, "166", "位置"), 515},
        {"ticket not held", submitBody({line("1001", 1, "166.90")}, "156", "支付宝", "T1-1-1"), 512},
    };
    auto before = server->state().orders.list(kDemoCusNo, false, 0, 100).size();
    for (auto& c : cases) EXPECT_EQ(order("/Order/OrderSubmitV2", c.body)["Code"], c.code) << c.what;
    auto noAddress = submitBody({line("1001", 1, "166.90")}, "166");
    noAddress["Province"] = "";
    EXPECT_EQ(order("/Order/OrderSubmitV2", noAddress)["Code"], 519);
    EXPECT_EQ(server->state().orders.list(kDemoCusNo, false, 0, 100).size(), before);  // none was made

    sessionToken.clear();
    EXPECT_EQ(submit({line("1001", 1, "166.90")}, "166")["Code"], 420);
}

TEST_F(PaymentEndpoints, AnAlipayOrderIsPaidOnlyByTheProvidersSignedNoticeOfItsAmount) {
    ASSERT_EQ(postJson("/Account/CartAdd", {{"Product_ID", "1001"}, {"Num", "3"}, {"CusNo", std::to_string(kDemoCusNo)},
                                            {"Color_ID", "1"}, {"Style_ID", "1"}})["Code"], 200);
    auto reply = submit({line("1001", 1, "166.90"), line("1003", 1, "80.00")}, "246");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"];
    EXPECT_EQ(reply["Data"]["price"], "246.90");  // 200 and over: no freight
    std::string orderString = reply["Data"]["AliPayParams"];
    EXPECT_NE(orderString.find("out_trade_no=\"" + number + "\""), std::string::npos);
    EXPECT_NE(orderString.find("total_fee=\"246.90\""), std::string::npos);
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);
    ASSERT_EQ(server->state().carts.lines(kDemoCusNo).size(), 1u);  // 2 of 3 left in the cart
    EXPECT_EQ(server->state().carts.lines(kDemoCusNo)[0].count, 2);

    // The app's word is not enough, nor a notice under another key or of another amount.
    EXPECT_EQ(order("/Order/PaySuccess", {{"orderno", number}})["Data"]["Ispay"], false);
    EXPECT_EQ(notify("/Pay/AlipayNotify", {{"out_trade_no", number}, {"total_fee", "246.90"}, {"trade_status", "TRADE_SUCCESS"}},
                     "guessed")["Code"], 516);
    EXPECT_EQ(alipayPaid(number, "0.01")["Code"], 517);
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);
    EXPECT_EQ(alipayPaid(number, "246.90")["Code"], 200);
    EXPECT_EQ(alipayPaid(number, "246.90")["Code"], 200);  // a repeated notice
    EXPECT_EQ(stateOf(number), OrderPaid);

    auto paid = order("/Order/PaySuccess", {{"orderno", number}});
    EXPECT_EQ(paid["Data"]["Ispay"], true);
    EXPECT_EQ(paid["Data"]["ReceiveMan"], "王大维");
    EXPECT_EQ(paid["Data"]["ADList"].size(), 6u);
    EXPECT_EQ(order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}})["Code"], 514);

    signIn(kOtherPhone, kOtherPassword);  // another customer learns nothing of it
    EXPECT_EQ(order("/Order/PaySuccess", {{"orderno", number}})["Code"], 513);
    EXPECT_EQ(order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}})["Code"], 513);
}

TEST_F(PaymentEndpoints, ACouponIsSpentWithTheOrderAndReturnedWhenItLapses) {
    auto small = collect("1"), large = collect("2");
    EXPECT_EQ(offeredTickets("166.90"), std::vector<std::string>{small});
    EXPECT_EQ(offeredTickets("333.80"), (std::vector<std::string>{small, large}));
    EXPECT_EQ(offeredTickets("98.00"), std::vector<std::string>{});

    auto reply = submit({line("1001", 1, "166.90")}, "156", "微信", small);
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"];
    EXPECT_EQ(reply["Data"]["price"], "166.90");  // 166.90 - 10 + 10 freight under 200
    EXPECT_EQ(offeredTickets("333.80"), std::vector<std::string>{large});
    EXPECT_EQ(submit({line("1001", 1, "166.90")}, "156", "微信", small)["Code"], 512);  // spent

    clock += 30 * 60;  // the time to pay is over
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);  // lapses when next asked
    EXPECT_EQ(order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}})["Message"], "订单已失效，请重新下单");
    EXPECT_EQ(stateOf(number), OrderInvalid);
    EXPECT_EQ(offeredTickets("333.80"), (std::vector<std::string>{small, large}));
    auto prepay = reply["Data"]["WxPayParams"]["prepay_id"].get<std::string>();
    EXPECT_EQ(notify("/Pay/WxPayNotify", {{"prepay_id", prepay}, {"total_fee", "166.90"}, {"result_code", "SUCCESS"}})["Code"],
              514);
}

TEST_F(PaymentEndpoints, WeChatPayRequestsComeSignedWithTheMerchantKeyAndCashOnDeliveryNeedsNoPayment) {
    auto reply = submit({line("1003", 2, "80.00")}, "160", "微信");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"];
    auto request = reply["Data"]["WxPayRequest"];
    EXPECT_EQ(request["prepayid"], reply["Data"]["WxPayParams"]["prepay_id"]);
    EXPECT_EQ(request["package"], "Sign=WXPay");
    std::string text;
    for (auto* key : {"appid", "noncestr", "package", "partnerid", "prepayid", "timestamp"})
        text += std::string(key) + "=" + request[key].get<std::string>() + "&";
    EXPECT_EQ(request["sign"], md5Hex(text + "key=VelmoraDemoMerchantKey2026abcdef"));

    // Paying again asks for a fresh prepayment; the older one is no longer the order's.
    auto again = order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "微信"}});
    ASSERT_EQ(again["Code"], 200) << again.dump();
    std::string prepay = again["Data"]["WxPayParams"]["prepay_id"];
    EXPECT_NE(prepay, request["prepayid"]);
    auto info = notify("/Pay/WxPrepayInfo", {{"prepay_id", prepay}});
    EXPECT_EQ(info["Data"]["total_fee"], "170.00");
    EXPECT_EQ(info["Data"]["out_trade_no"], number);
    EXPECT_EQ(notify("/Pay/WxPayNotify", {{"prepay_id", prepay}, {"total_fee", "170.00"}, {"result_code", "SUCCESS"}})["Code"],
              200);
    EXPECT_EQ(stateOf(number), OrderPaid);

    auto cash = submit({line("1001", 1, "166.90")}, "166", "货到付款");
    ASSERT_EQ(cash["Code"], 200);
    EXPECT_EQ(stateOf(cash["Data"]["out_trand_no"]), OrderCashOnDelivery);
    EXPECT_EQ(order("/Order/PaySuccess", {{"orderno", cash["Data"]["out_trand_no"]}})["Data"]["Ispay"], true);
}

TEST_F(PaymentEndpoints, PayingAnOrderCreditsAPointForEachWholeYuanOnce) {
    auto reply = submit({line("1001", 1, "166.90")}, "166");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"];
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Data"]["Points"], 120);  // not before it is paid
    ASSERT_EQ(alipayPaid(number, "176.90")["Code"], 200);
    ASSERT_EQ(alipayPaid(number, "176.90")["Code"], 200);  // a repeated notice credits nothing more
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Data"]["Points"], 296);
    auto bill = postForm("/Account/CusPointList", {{"CusNo", std::to_string(kDemoCusNo)}, {"PageNo", "1"}, {"Num", "10"}});
    ASSERT_EQ(bill["Code"], 200) << bill.dump();
    EXPECT_EQ(bill["Data"][0]["Point"], "+176");
    EXPECT_EQ(bill["Data"][0]["Memo"], "贝恩嘉 家庭装婴儿配方奶粉");
}

}  // namespace
}  // namespace testshop
