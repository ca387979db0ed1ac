// The payment providers' service beside the shop, as the payment apps use it: it takes
// only what the shop signed, charges once the person confirms and tells the shop itself.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "PaymentFixture.h"
#include "ProviderTrades.h"

namespace testshop {
namespace {

class PaymentProviders : public PaymentFixture {
protected:
    // A buyer here reaches the trades the providers keep for one before the orders the shop
    // takes from a customer in a day.
    void configure(ServerOptions& options) override {
        options.customerLimits.ordersPerDay = 2 * testpay::ProviderTrades::kMostKeptPerBuyer;
    }
    nlohmann::json provider(const std::string& path, const testpay::Fields& fields) {
        auto base = server->paymentsBaseURL();
        httplib::Client client(base.substr(0, base.size() - 1));
        return envelopeOf(client.Post(path.c_str(), nlohmann::json(fields).dump(), "application/json"));
    }
    // The WeChat Pay request of a reply as the app hands it over.
    static testpay::Fields weChatRequest(const nlohmann::json& reply) {
        testpay::Fields fields;
        for (auto& [name, value] : reply["Data"]["WxPayRequest"].items()) fields[name] = value.get<std::string>();
        return fields;
    }
};

mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST_F(PaymentProviders, KeysAreMadeOnceInTheRunFolderForItsOwnerOnly) {
    auto folder = std::filesystem::path(server->runDir()) / "payment-keys";
    EXPECT_EQ(modeOf(folder), 0700u);
    for (auto* name : {"merchant.key", "alipay.key", "wxpay.key"}) EXPECT_EQ(modeOf(folder / name), 0600u) << name;
    auto keys = server->state().payment.keys;
    EXPECT_NE(keys.merchant, keys.alipay);
    EXPECT_NE(keys.alipay, keys.weChatPay);

    ServerOptions options;
    options.runDir = server->runDir();
    options.databasePath = (folder.parent_path() / "second.sqlite").string();
    EXPECT_EQ(TestShopServer(options).state().payment.keys.merchant, keys.merchant);  // kept, not made again

    std::ofstream(folder / "alipay.key") << "not a key\n";
    try {
        TestShopServer broken(options);
        ADD_FAILURE() << "a broken key file was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("alipay.key"), std::string::npos) << error.what();
    }
}

TEST_F(PaymentProviders, AlipayTakesOnlyTheShopsOrderStringAndPaysItOnce) {
    auto reply = submit({line("1001", 1, "166.90")}, "166");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"], orderString = reply["Data"]["AliPayParams"];
    auto cheaper = orderString;
    cheaper.replace(cheaper.find("176.90"), 6, "1.00");
    struct Case {
        const char* what;
        std::string orderString;
    } refused[] = {{"a changed amount", cheaper}, {"no order string", ""}, {"not signed", "out_trade_no=\"" + number + "\""}};
    for (auto& c : refused) {
        auto answer = provider("/alipay/order", {{"order_string", c.orderString}});
        EXPECT_EQ(answer["Code"], 400) << c.what;
        EXPECT_EQ(answer["Message"], "订单信息无效") << c.what;
    }

    auto trade = provider("/alipay/order", {{"order_string", orderString}});
    ASSERT_EQ(trade["Code"], 200) << trade.dump();
    EXPECT_EQ(trade["Data"]["total_fee"], "176.90");
    EXPECT_EQ(trade["Data"]["out_trade_no"], number);
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);  // nothing is paid before the person confirms
    for (int i = 0; i < 2; ++i) {
        auto paid = provider("/alipay/pay", {{"trade_no", trade["Data"]["trade_no"].get<std::string>()}});
        ASSERT_EQ(paid["Code"], 200) << paid.dump();
        EXPECT_EQ(paid["Data"]["result"], orderString + "&success=\"true\"");
    }
    EXPECT_EQ(stateOf(number), OrderPaid);
    EXPECT_EQ(refunds().size(), 0u);  // the same trade, told twice
    EXPECT_EQ(provider("/alipay/pay", {{"trade_no", "ali0"}})["Code"], 404);
}

// Pieces that the signature does not cover (or covers as one text however it is cut) must
// not reach the trade: the string is read strictly, and its fee must be the order's.
TEST_F(PaymentProviders, AnOrderStringIsReadStrictlyAndOpensOneTradeForItsOrdersAmount) {
    auto reply = submit({line("1001", 1, "166.90")}, "166");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"], orderString = reply["Data"]["AliPayParams"];
    auto fields = testpay::orderStringFields(orderString).value();
    ASSERT_EQ(fields["total_fee"], "176.90");
    // A string as the merchant would sign it, from changed fields.
    auto signedString = [&](testpay::Fields changed) {
        changed.erase("sign_type");
        changed["sign"] = testpay::hmacSignature(changed, keys().merchant);
        changed["sign_type"] = "HMAC-SHA256";
        return testpay::orderString(changed);
    };
    auto recut = orderString;  // the fee moved into the subject: the signed text stays the same
    recut.replace(recut.find("\"&total_fee=\"176.90\""), 20, "&total_fee=176.90\"");
    auto wrongFee = fields;
    wrongFee["total_fee"] = "1.00";
    auto unquoted = orderString;
    unquoted.replace(unquoted.find("total_fee=\"176.90\""), 18, "total_fee=176.90");
    auto twice = orderString + "&out_trade_no=\"" + number + "\"";
    auto padded = orderString;
    padded.replace(padded.find("sign_type=\"HMAC-SHA256\""), 23, "sign_type=\"" + std::string(3000, 'x') + "\"");
    struct Case {
        const char* what;
        std::string orderString;
        int code;
    } refused[] = {
        {"the fee cut into the subject", recut, 400},
        {"a piece without \"=\"", orderString + "&" + std::string(3000, 'x'), 400},
        {"an unknown key", orderString + "&padding=\"x\"", 400},
        {"a key twice", twice, 400},
        {"an unquoted value", unquoted, 400},
        {"another sign_type", padded, 400},
        {"longer than 4 KB", orderString + std::string(4096, '&'), 400},
        {"a signed fee that is not the order's", signedString(wrongFee), 400},
    };
    for (auto& c : refused) {
        auto answer = provider("/alipay/order", {{"order_string", c.orderString}});
        EXPECT_EQ(answer["Code"], c.code) << c.what << ": " << answer.dump();
    }

    // The same string again shows the same trade; a re-order replaces it.
    auto trade = provider("/alipay/order", {{"order_string", orderString}});
    ASSERT_EQ(trade["Code"], 200) << trade.dump();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(provider("/alipay/order", {{"order_string", orderString}})["Data"], trade["Data"]);
    auto again = order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}});
    ASSERT_EQ(again["Code"], 200) << again.dump();
    auto voided = provider("/alipay/order", {{"order_string", orderString}});
    EXPECT_EQ(voided["Code"], 404);
    EXPECT_EQ(voided["Message"], "订单已失效");
    auto fresh = provider("/alipay/order", {{"order_string", again["Data"]["AliPayParams"].get<std::string>()}});
    ASSERT_EQ(fresh["Code"], 200) << fresh.dump();
    EXPECT_NE(fresh["Data"]["trade_no"], trade["Data"]["trade_no"]);
    EXPECT_EQ(provider("/alipay/pay", {{"trade_no", fresh["Data"]["trade_no"].get<std::string>()}})["Code"], 200);
    EXPECT_EQ(stateOf(number), OrderPaid);
}

// Paid trades hold none of the buyer's share: a customer who paid every earlier order, all
// within the time to pay, still opens a trade for the next.
TEST_F(PaymentProviders, ACustomerWhoPaidEveryEarlierOrderOpensTheNextTrade) {
    int orders = 0;
    auto openTrade = [&] {
        clock += 10;
        auto body = submitBody({line("1001", 1, "166.90")}, "166");
        body["Remark"] = "order " + std::to_string(++orders);
        auto reply = order("/Order/OrderSubmitV2", body);
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        return provider("/alipay/order", {{"order_string", reply["Data"]["AliPayParams"].get<std::string>()}});
    };
    for (std::size_t i = 0; i < testpay::ProviderTrades::kMostKeptPerBuyer; ++i) {
        auto trade = openTrade();
        ASSERT_EQ(trade["Code"], 200) << i << ": " << trade.dump();
        ASSERT_EQ(provider("/alipay/pay", {{"trade_no", trade["Data"]["trade_no"].get<std::string>()}})["Code"], 200);
    }
    auto next = openTrade();
    EXPECT_EQ(next["Code"], 200) << next.dump();
}

TEST_F(PaymentProviders, WeChatPayRefusesAWrongSignAndAPrepaymentAReOrderVoided) {
    auto reply = submit({line("1003", 2, "80.00")}, "160", "微信");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"];
    auto request = weChatRequest(reply);
    struct Case {
        const char* what;
        const char* field;
        std::string value;
    } tampered[] = {
        {"a guessed sign", "sign", std::string(32, 'A')},
        {"another prepayment", "prepayid", "wx00000000000000000000000000"},
        {"a later time", "timestamp", "1"},
        {"no sign", "sign", ""},
    };
    for (auto& c : tampered) {
        auto changed = request;
        changed[c.field] = c.value;
        auto answer = provider("/wxpay/request", changed);
        EXPECT_EQ(answer["Code"], 400) << c.what;
        EXPECT_EQ(answer["Message"], "支付请求签名错误") << c.what;
    }
    auto trade = provider("/wxpay/request", request);
    ASSERT_EQ(trade["Code"], 200) << trade.dump();
    EXPECT_EQ(trade["Data"]["total_fee"], "170.00");

    // Re-ordered with Alipay before the person confirmed: WeChat Pay charges nothing.
    ASSERT_EQ(order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}})["Code"], 200);
    auto late = provider("/wxpay/pay", {{"trade_no", trade["Data"]["trade_no"].get<std::string>()}});
    EXPECT_EQ(late["Code"], 404);
    EXPECT_EQ(late["Message"], "订单已失效");
    EXPECT_EQ(provider("/wxpay/request", request)["Code"], 404);
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);
    EXPECT_EQ(refunds().size(), 0u);

    auto again = order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "微信"}});
    auto fresh = provider("/wxpay/request", weChatRequest(again));
    ASSERT_EQ(fresh["Code"], 200) << fresh.dump();
    EXPECT_EQ(provider("/wxpay/pay", {{"trade_no", fresh["Data"]["trade_no"].get<std::string>()}})["Code"], 200);
    EXPECT_EQ(stateOf(number), OrderPaid);
}

}  // namespace
}  // namespace testshop
