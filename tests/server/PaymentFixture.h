/*
 * Extends ShopServerFixture with a signed-in demo customer and helpers for the order API and the
 * payment providers' notices. SetUp signs in before each test, and order() sends every request
 * over TLS to the order port with that session's authorization and, unless told otherwise, a
 * signed body. line() and submitBody() build submit bodies. The notice helpers take a submit or
 * re-order reply, pull out what the shop handed the app for paying, and post it back to the web
 * port signed with a provider key. stateOf, refunds and keys read the shop's own state for
 * assertions.
 */
#pragma once
// The demo shop signed in as the demo customer, with what ordering and paying tests need:
// submitting and re-ordering on the order API, and the providers' notices signed with the
// keys the shop made in its run folder.

#include <string>
#include <vector>

#include "Money.h"
#include "PaymentSigning.h"
#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {

// Goods 1001 sells at 166.90 without a limit; 1003 at 80.00, at most 2 a customer.
// Coupon rule 1 takes 10 off from 99, rule 2 takes 50 off from 199.
class PaymentFixture : public ShopServerFixture {
protected:
    // Signs in after the base SetUp, once a server is running.
    void SetUp() override {
        ShopServerFixture::SetUp();
        signIn(kDemoPhone, kDemoPassword);
    }
    // Checks the server certificate against the shop's own CA file. sign=false sends the body as
    // given, which offeredTickets relies on.
    nlohmann::json order(const std::string& path, const nlohmann::json& body, bool sign = true) {
        httplib::SSLClient client("127.0.0.1", server->orderPort());
        client.set_ca_cert_path(server->caFilePath().c_str());
        client.enable_server_certificate_verification(true);
        auto sent = sign ? signedBody(body, path) : body;
        return envelopeOf(client.Post(path.c_str(), authorization(), sent.dump(), "application/json"));
    }
    // Builds one OrderDetail entry with every value as a string. OrderOldPrice equals the price,
    // and color and style default to option 1.
    static nlohmann::json line(const std::string& goods, int num, const std::string& price, const std::string& color = "1",
                               const std::string& style = "1") {
        return {{"Product_ID", goods}, {"Name", "x"}, {"Color_id", color}, {"Color_Nm", ""}, {"Style_id", style},
                {"Style_Nm", ""},      {"OrderNum", std::to_string(num)}, {"OrderPrice", price}, {"OrderOldPrice", price}};
    }
    // The default address is the one the address-form test shows being accepted. An empty ticket
    // means no coupon.
    nlohmann::json submitBody(nlohmann::json lines, const std::string& fee, const std::string& payMode = "支付宝",
                              const std::string& ticket = "") {
        return {{"CusNo", std::to_string(kDemoCusNo)}, {"OrderType", "ORDER_IOS"}, {"ReceiveMan", "王大维"},
                {"Phone", "13611112222"}, {"Province", "浙江省"}, {"City", "杭州市"}, {"Area", "西湖区"},
                {"Street", "西溪街道"}, {"DetailAddress", "文三路 259 号昌地火炬大厦 1 号楼 12 层"}, {"PayMode", payMode},
                {"OrderDetail", lines}, {"TiketNo", ticket}, {"OrderFee", fee}, {"Receipt_Type", "00"},
                {"Receipt_Title", ""}, {"Remark", ""}};
    }
    nlohmann::json submit(nlohmann::json lines, const std::string& fee, const std::string& payMode = "支付宝",
                          const std::string& ticket = "") {
        return order("/Order/OrderSubmitV2", submitBody(std::move(lines), fee, payMode, ticket));
    }
    // Returns -1 for an order number the shop does not know.
    int stateOf(const std::string& orderNo) {
        auto found = server->state().orders.find(orderNo);
        return found ? found->state : -1;
    }
    const PaymentKeys& keys() { return server->state().payment.keys; }
    // Signs the fields with the given key by HMAC and posts them as JSON to the web port; a wrong
    // key is how tests make a bad signature.
    nlohmann::json notify(const std::string& path, testpay::Fields fields, const std::string& key) {
        fields["sign"] = testpay::hmacSignature(fields, key);
        return envelopeOf(web->Post(path.c_str(), nlohmann::json(fields).dump(), "application/json"));
    }
    // Alipay's notice that its trade paid the order string of a submit or re-order reply.
    nlohmann::json alipayPaid(const nlohmann::json& reply, const std::string& tradeNo, std::string amount = "",
                              std::string key = "") {
        // Reads out_trade_no, total_fee and passback_params back from the order string, so the
        // notice names exactly what the shop asked to be paid unless amount or key override it.
        auto fields = testpay::orderStringFields(reply["Data"]["AliPayParams"].get<std::string>()).value();
        return notify("/Pay/AlipayNotify",
                      {{"out_trade_no", fields["out_trade_no"]}, {"trade_no", tradeNo},
                       {"total_fee", amount.empty() ? fields["total_fee"] : amount}, {"trade_status", "TRADE_SUCCESS"},
                       {"passback_params", fields["passback_params"]}},
                      key.empty() ? keys().alipay : key);
    }
    // WeChat Pay's notice that its transaction paid the prepayment of a reply.
    nlohmann::json weChatPaid(const nlohmann::json& reply, const std::string& transaction) {
        // The reply's price is sent as total_fee, so the notice claims the full payable amount.
        return notify("/Pay/WxPayNotify",
                      {{"prepay_id", reply["Data"]["WxPayParams"]["prepay_id"].get<std::string>()},
                       {"transaction_id", transaction},
                       {"total_fee", reply["Data"]["price"].get<std::string>()},
                       {"result_code", "SUCCESS"}},
                      keys().weChatPay);
    }
    nlohmann::json refunds() {
        // Returns the Data array of the shop's list of payments owed back.
        return envelopeOf(web->Get("/_test/payments/refunds"))["Data"];
    }
    std::vector<std::string> offeredTickets(const std::string& total) {
        // Sent unsigned; returns the offered coupons' numbers in reply order.
        auto reply = order("/Order/OrderTicket", {{"CusNo", std::to_string(kDemoCusNo)}, {"OrderFee", total}}, false);
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        std::vector<std::string> numbers;
        for (auto& t : reply["Data"]) numbers.push_back(t["TicketNo"]);
        return numbers;
    }
    std::string collect(const std::string& rule) {
        // Claims one coupon of the rule for the demo customer, unsigned, and returns its number.
        auto reply = postJson("/Activity/GetTicket", {{"CusNo", std::to_string(kDemoCusNo)}, {"TicketRuleID", rule}}, false);
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        return reply["Data"]["TicketNo"];
    }
};

}  // namespace testshop
