/*
 * Drives the shop's cart, order-submission and payment-notice endpoints end to end as the demo
 * customer that PaymentFixture signs in, and checks both the reply codes and the shop state behind
 * them. Each test places orders through submit or order, then plays the providers' signed notices
 * through alipayPaid, weChatPaid or notify. The outcome is read back from server->state(),
 * refunds() or the points in a login reply. Moving the fixture's clock forward makes unpaid orders
 * lapse, and the shop only finds this the next time the order is touched. The last test uses a
 * bare TestShopServer and its SQLite file instead of the fixture.
 */
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <functional>
#include <thread>

#include "EarlierShopFile.h"
#include "PaymentFixture.h"

namespace testshop {
namespace {

// Adds nothing to PaymentFixture; it only gives these tests their own suite name.
class PaymentEndpoints : public PaymentFixture {};

TEST_F(PaymentEndpoints, CartListsItsLinesAtTodaysPricesWithRecommendationsAndDeletesOne) {
    // Puts two of goods 1001 in style 2 and two of 1003 in style 1 into the demo customer's cart,
    // and each add must answer 200.
    for (auto [goods, color, style] : {std::tuple{"1001", "1", "2"}, std::tuple{"1003", "1", "1"}})
        ASSERT_EQ(postJson("/Account/CartAdd", {{"Product_ID", goods}, {"Num", "2"}, {"CusNo", std::to_string(kDemoCusNo)},
                                                {"Color_ID", color}, {"Style_ID", style}})["Code"], 200);
    // The checks below need lines[0] to be 1001 and lines[1] to be 1003, the order in which they
    // were added.
    auto list = postJson("/Account/CartList", {{"CusNo", std::to_string(kDemoCusNo)}});
    ASSERT_EQ(list["Code"], 200) << list.dump();
    auto& lines = list["Data"]["CartList"];
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["Product_ID"], "1001");
    // Prices come back as two-decimal strings while Num stays a number, and 1003's Limit of 2 is a
    // string too.
    EXPECT_EQ(lines[0]["Price"], "166.90");
    EXPECT_EQ(lines[0]["Style_Nm"], "2段");
    EXPECT_EQ(lines[0]["Num"], 2);
    EXPECT_EQ(lines[1]["Limit"], "2");
    // Six recommendations come back next to the cart lines.
    EXPECT_EQ(list["Data"]["ADList"].size(), 6u);

    // A delete names the exact goods, color and style of one line, and a second identical delete
    // finds nothing and answers 518.
    auto removed = postJson("/Account/CartDelete", {{"CusNo", std::to_string(kDemoCusNo)}, {"Product_ID", "1001"},
                                                    {"Color_ID", "1"}, {"Style_ID", "2"}});
    EXPECT_EQ(removed["Code"], 200);
    EXPECT_EQ(postJson("/Account/CartDelete", {{"CusNo", std::to_string(kDemoCusNo)}, {"Product_ID", "1001"},
                                               {"Color_ID", "1"}, {"Style_ID", "2"}})["Code"], 518);
    // Only the 1003 line is left in the stored cart.
    EXPECT_EQ(server->state().carts.lines(kDemoCusNo).size(), 1u);
    // Asking for another customer's cart under the demo customer's sign-in is refused with 421.
    EXPECT_EQ(postJson("/Account/CartList", {{"CusNo", std::to_string(kOtherCusNo)}})["Code"], 421);
}

TEST_F(PaymentEndpoints, TheShopPricesTheOrderAndRefusesWhatDoesNotMatch) {
    // Each case is a submit body the shop must refuse, paired with the code it should give; what
    // labels a failure.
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
    // Counts the demo customer's orders, up to 100, so the loop can be shown to add none.
    auto before = server->state().orders.list(kDemoCusNo, false, 0, 100).size();
    // OrderFee must be the whole-yuan part of the goods total before freight. One 1001 at 166.90
    // must be sent as 166, so 16 and 176 (166 plus 10 freight) both give 511, and so does a line
    // price of 1.00. With a coupon the shop does not hold, 156 is 166 less 10, but the ticket
    // gives 512.
    for (auto& c : cases) EXPECT_EQ(order("/Order/OrderSubmitV2", c.body)["Code"], c.code) << c.what;
    EXPECT_EQ(server->state().orders.list(kDemoCusNo, false, 0, 100).size(), before);  // none was made

    // With no session token the next submit goes without a sign-in, and the shop answers 420.
    sessionToken.clear();
    EXPECT_EQ(submit({line("1001", 1, "166.90")}, "166")["Code"], 420);
}

TEST_F(PaymentEndpoints, TheDeliveryAddressIsHeldToTheRulesOfTheAddressForm) {
    // Each case swaps one field of an otherwise valid body. A null message means only the code is
    // checked.
    struct Case {
        const char* what;
        const char* field;
        nlohmann::json value;
        int code;
        const char* message;
    } cases[] = {
        {"no receiver", "ReceiveMan", " ", 431, "请填写收货人"},
        {"a receiver of 21 characters", "ReceiveMan", "王王王王王王王王王王王王王王王王王王王王王", 431, "收货人不能超过20个字"},
        {"no phone", "Phone", "", 431, "请填写联系电话"},
        {"a phone of letters", "Phone", "1361111222a", 417, "请输入正确的手机号码"},
        {"a province that is none", "Province", "火星省", 431, "请选择所在地区"},
        {"a city of another province", "City", "广州市", 431, "请选择所在地区"},
        {"an area of another city", "Area", "天河区", 431, "请选择所在地区"},
        {"a street of another area", "Street", "粤海街道", 431, "请选择街道"},
        {"no street", "Street", "", 431, "请选择街道"},
        {"no detail", "DetailAddress", "", 431, "请填写详细地址"},
        {"a detail of 101 characters", "DetailAddress", std::string(101, 'a'), 431, "详细地址不能超过100个字"},
        {"a detail that is a list", "DetailAddress", nlohmann::json::array({"a"}), 400, nullptr},
    };
    auto before = server->state().orders.list(kDemoCusNo, false, 0, 100).size();
    for (auto& c : cases) {
        auto body = submitBody({line("1001", 1, "166.90")}, "166");
        // Only this one field is replaced, so the rule the case names is the only one that can
        // fail.
        body[c.field] = c.value;
        auto reply = order("/Order/OrderSubmitV2", body);
        EXPECT_EQ(reply["Code"], c.code) << c.what;
        if (c.message) {
            EXPECT_EQ(reply["Message"], c.message) << c.what;
        }
    }
    auto none = submitBody({line("1001", 1, "166.90")}, "166");
    // Blanking every address field at once differs from any single blank field: the shop asks for
    // an address to be chosen instead of naming a field.
    for (auto* field : {"ReceiveMan", "Phone", "Province", "City", "Area", "Street", "DetailAddress"}) none[field] = "";
    EXPECT_EQ(order("/Order/OrderSubmitV2", none)["Message"], "请选择收货地址！");
    EXPECT_EQ(server->state().orders.list(kDemoCusNo, false, 0, 100).size(), before);  // none was made

    // With the fixture's address left unchanged the order is taken, and the stored address keeps
    // the street's numeric id along with its name.
    auto reply = submit({line("1001", 1, "166.90")}, "166");  // the form's own address
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto placed = server->state().orders.find(reply["Data"]["out_trand_no"]);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->address.street, "西溪街道");
    EXPECT_EQ(placed->address.streetId, 330106004);
}

TEST_F(PaymentEndpoints, AnOrderGoesOnlyToOneOfTheCustomersOwnCurrentAddresses) {
    // 10001 keeps 王小维 (the default) and 李小莫; 王大维 is deleted first, as the address list does.
    auto mine = server->state().addresses.list(kDemoCusNo);
    // The demo customer starts with three addresses, and the one at index 1 is removed through the
    // endpoint, not through the state.
    ASSERT_EQ(mine.size(), 3u);
    auto deleted = mine[1];
    ASSERT_EQ(deleted.name, "王大维");
    ASSERT_EQ(postJson("/Account/CusAddrDelete", {{"AutoID", std::to_string(deleted.autoId)}})["Code"], 200);
    auto others = server->state().addresses.list(kOtherCusNo).at(0);
    // Turns a stored address into the seven address fields of a submit body, so the order names it
    // by text and not by AutoID.
    auto fieldsOf = [](const AddressRecord& a) {
        return nlohmann::json{{"ReceiveMan", a.name}, {"Phone", a.phone},   {"Province", a.province},
                              {"City", a.city},       {"Area", a.area},     {"Street", a.street},
                              {"DetailAddress", a.detail}};
    };
    // Each variant below copies a real address of the customer's own and changes one field, so its
    // text matches no stored record.
    auto madeUp = mine[0];
    madeUp.detail = "衡山路 88 号 3 楼";
    auto renamed = mine[2];
    renamed.name = "李大莫";
    auto accountsPhone = mine[2];  // as the sign-in record gives a default address
    accountsPhone.phone = kDemoPhone;
    auto otherPhone = mine[2];
    otherPhone.phone = "13712345678";
    // The id of index 2, used to name that address rightly and, paired with index 0's text,
    // wrongly.
    const std::string ownId = std::to_string(mine[2].autoId);

    struct Case {
        const char* what;
        nlohmann::json address;
        // When set, AutoID is sent as a string next to the text, and the two must agree.
        std::optional<std::string> autoId;
        const char* payMode;
        int code;
        std::int64_t storedAs;  // the address the order keeps when taken
    } cases[] = {
        {"a deleted address, cash on delivery", fieldsOf(deleted), std::nullopt, "货到付款", 520, 0},
        {"a deleted address, Alipay", fieldsOf(deleted), std::nullopt, "支付宝", 520, 0},
        {"a deleted address by its id", fieldsOf(deleted), std::to_string(deleted.autoId), "货到付款", 520, 0},
        {"another customer's address", fieldsOf(others), std::nullopt, "货到付款", 520, 0},
        {"another customer's address by its id", fieldsOf(others), std::to_string(others.autoId), "货到付款", 520, 0},
        {"a made-up detail under an own address", fieldsOf(madeUp), std::nullopt, "货到付款", 520, 0},
        {"another receiver at an own address", fieldsOf(renamed), std::nullopt, "货到付款", 520, 0},
        {"an own address with a phone of no one's", fieldsOf(otherPhone), std::nullopt, "货到付款", 520, 0},
        {"an own id with another own address's text", fieldsOf(mine[0]), ownId, "货到付款", 520, 0},
        {"an id that is no number", fieldsOf(mine[2]), std::string("x"), "货到付款", 520, 0},
        {"the default, cash on delivery", fieldsOf(mine[0]), std::nullopt, "货到付款", 200, mine[0].autoId},
        {"another own address, Alipay", fieldsOf(mine[2]), std::nullopt, "支付宝", 200, mine[2].autoId},
        {"an own address by its id", fieldsOf(mine[2]), ownId, "货到付款", 200, mine[2].autoId},
        {"an own address with the account's phone", fieldsOf(accountsPhone), std::nullopt, "货到付款", 200,
         mine[2].autoId},
    };
    // Orders are counted around each case, so a refusal must leave the count unchanged and an
    // acceptance must add exactly one.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto before = server->state().orders.list(kDemoCusNo, false, 0, 100).size();
        auto body = submitBody({line("1001", 1, "166.90")}, "166", c.payMode);
        body.update(c.address);
        if (c.autoId) body["AutoID"] = *c.autoId;
        auto reply = order("/Order/OrderSubmitV2", body);
        ASSERT_EQ(reply["Code"], c.code) << reply.dump();
        auto after = server->state().orders.list(kDemoCusNo, false, 0, 100);
        if (c.code != 200) {
            EXPECT_EQ(reply["Message"], "收货地址不存在，请重新选择收货地址");
            EXPECT_EQ(after.size(), before);
            continue;
        }
        EXPECT_EQ(after.size(), before + 1);
        auto placed = server->state().orders.find(reply["Data"]["out_trand_no"]);
        ASSERT_TRUE(placed);
        // storedAs only names index 0 or index 2, so it picks whose fields the placed order must
        // hold; the case with the account's phone still expects index 2's own phone.
        auto& expected = c.storedAs == mine[0].autoId ? mine[0] : mine[2];
        EXPECT_EQ(placed->address.name, expected.name);
        EXPECT_EQ(placed->address.phone, expected.phone);  // the address's own
        EXPECT_EQ(placed->address.detail, expected.detail);
        EXPECT_EQ(placed->address.streetId, expected.streetId);
    }
}

TEST_F(PaymentEndpoints, PayingAgainAndAskingWhetherPaidAreForTheOrdersOwnerOnly) {
    auto reply = submit({line("1001", 1, "166.90")}, "166");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"];
    const std::string mine = std::to_string(kDemoCusNo), others = std::to_string(kOtherCusNo);
    // signedIn false sends the case with an empty session token.
    struct Case {
        const char* what;
        std::string path;
        nlohmann::json body;
        bool signedIn;
        int code;
    } cases[] = {
        {"re-order naming another customer", "/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}, {"CusNo", others}},
         true, 421},
        {"paid? naming another customer", "/Order/PaySuccess", {{"orderno", number}, {"CusNo", others}}, true, 421},
        {"re-order naming no number", "/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}, {"CusNo", "x"}}, true, 400},
        {"re-order without a sign-in", "/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}}, false, 420},
        {"paid? without a sign-in", "/Order/PaySuccess", {{"orderno", number}}, false, 420},
        {"re-order on delivery", "/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "货到付款"}, {"CusNo", mine}}, true, 515},
        {"re-order naming its owner", "/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}, {"CusNo", mine}}, true, 200},
        {"paid? naming its owner", "/Order/PaySuccess", {{"orderno", number}, {"CusNo", mine}}, true, 200},
    };
    // Keeps the sign-in token so each case can drop it or put it back.
    const std::string token = sessionToken;
    // A CusNo naming someone else gives 421, one that is no number gives 400, and no session gives
    // 420. Switching a re-order to cash on delivery gives 515 even for the owner, so the order is
    // left awaiting payment.
    for (auto& c : cases) {
        sessionToken = c.signedIn ? token : "";
        EXPECT_EQ(order(c.path, c.body)["Code"], c.code) << c.what;
    }
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);  // never switched to cash on delivery
}

TEST_F(PaymentEndpoints, AnAlipayOrderIsPaidOnlyByTheProvidersSignedNoticeOfItsAmount) {
    // Three of 1001 go into the cart first, so the test can see that ordering one takes only one
    // off that cart line.
    ASSERT_EQ(postJson("/Account/CartAdd", {{"Product_ID", "1001"}, {"Num", "3"}, {"CusNo", std::to_string(kDemoCusNo)},
                                            {"Color_ID", "1"}, {"Style_ID", "1"}})["Code"], 200);
    // 166.90 plus 80.00 is 246.90, sent as the whole-yuan fee 246.
    auto reply = submit({line("1001", 1, "166.90"), line("1003", 1, "80.00")}, "246");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"];
    EXPECT_EQ(reply["Data"]["price"], "246.90");  // 200 and over: no freight
    // The order string quotes each value, so the order number and the two-decimal total are looked
    // up with their quotes.
    std::string orderString = reply["Data"]["AliPayParams"];
    EXPECT_NE(orderString.find("out_trade_no=\"" + number + "\""), std::string::npos);
    EXPECT_NE(orderString.find("total_fee=\"246.90\""), std::string::npos);
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);
    ASSERT_EQ(server->state().carts.lines(kDemoCusNo).size(), 1u);  // 2 of 3 left in the cart
    EXPECT_EQ(server->state().carts.lines(kDemoCusNo)[0].count, 2);

    // The app's word is not enough, nor a notice under another key or of another amount.
    EXPECT_EQ(order("/Order/PaySuccess", {{"orderno", number}})["Data"]["Ispay"], false);
    // Notices signed with the merchant key or the WeChat Pay key fail the signature check with
    // 516. A correctly signed notice of 0.01 fails the amount check with 517, and none of the
    // three changes the order.
    EXPECT_EQ(alipayPaid(reply, "A1", "", keys().merchant)["Code"], 516);
    EXPECT_EQ(alipayPaid(reply, "A1", "", keys().weChatPay)["Code"], 516);
    EXPECT_EQ(alipayPaid(reply, "A1", "0.01")["Code"], 517);
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);
    EXPECT_EQ(alipayPaid(reply, "A1")["Code"], 200);
    EXPECT_EQ(alipayPaid(reply, "A1")["Code"], 200);  // a repeated notice
    EXPECT_EQ(stateOf(number), OrderPaid);
    // The repeated A1 is the same trade, so nothing is owed back.
    EXPECT_EQ(refunds().size(), 0u);

    // Once the order is paid, PaySuccess also gives its receiver and six recommendations.
    auto paid = order("/Order/PaySuccess", {{"orderno", number}});
    EXPECT_EQ(paid["Data"]["Ispay"], true);
    EXPECT_EQ(paid["Data"]["ReceiveMan"], "王大维");
    EXPECT_EQ(paid["Data"]["ADList"].size(), 6u);
    // A paid order cannot be paid again, which gives 514.
    EXPECT_EQ(order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}})["Code"], 514);

    signIn(kOtherPhone, kOtherPassword);  // another customer learns nothing of it
    // For the other customer both calls answer 513.
    EXPECT_EQ(order("/Order/PaySuccess", {{"orderno", number}})["Code"], 513);
    EXPECT_EQ(order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}})["Code"], 513);
}

TEST_F(PaymentEndpoints, ACouponIsSpentWithTheOrderAndReturnedWhenItLapses) {
    // collect claims a coupon under each rule and returns its ticket number.
    auto small = collect("1"), large = collect("2");
    // The offer depends on the total: 166.90 reaches only rule 1's 99, 333.80 also reaches rule
    // 2's 199, and 98.00 reaches neither.
    EXPECT_EQ(offeredTickets("166.90"), std::vector<std::string>{small});
    EXPECT_EQ(offeredTickets("333.80"), (std::vector<std::string>{small, large}));
    EXPECT_EQ(offeredTickets("98.00"), std::vector<std::string>{});

    // Pays by WeChat Pay with the small coupon, so the fee 156 is 166 less its 10.
    auto reply = submit({line("1001", 1, "166.90")}, "156", "微信", small);
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"];
    EXPECT_EQ(reply["Data"]["price"], "166.90");  // 166.90 - 10 + 10 freight under 200
    // The spent coupon is no longer offered even where its rule would apply.
    EXPECT_EQ(offeredTickets("333.80"), std::vector<std::string>{large});
    EXPECT_EQ(submit({line("1001", 1, "166.90")}, "156", "微信", small)["Code"], 512);  // spent

    clock += 30 * 60;  // the time to pay is over
    EXPECT_EQ(stateOf(number), OrderAwaitingPayment);  // lapses when next asked
    // It is the ReOrder call that finds the order lapsed, and that gives the coupon back.
    EXPECT_EQ(order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}})["Message"], "订单已失效，请重新下单");
    EXPECT_EQ(stateOf(number), OrderInvalid);
    EXPECT_EQ(offeredTickets("333.80"), (std::vector<std::string>{small, large}));
    // Paid all the same: the money is owed back, and the order stays lapsed.
    EXPECT_EQ(weChatPaid(reply, "W1")["Code"], 200);
    EXPECT_EQ(stateOf(number), OrderInvalid);
    // The late payment is kept as owed back, with the lapsed-order reason.
    ASSERT_EQ(refunds().size(), 1u);
    EXPECT_EQ(refunds()[0]["Reason"], "the order is lapsed");
}

TEST_F(PaymentEndpoints, WeChatPayRequestsComeSignedWithTheMerchantKeyAndCashOnDeliveryNeedsNoPayment) {
    // Two of 1003 at 80.00 total 160, which is under 200, so 10 freight makes the payable 170.00.
    auto reply = submit({line("1003", 2, "80.00")}, "160", "微信");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    std::string number = reply["Data"]["out_trand_no"];
    auto request = reply["Data"]["WxPayRequest"];
    EXPECT_EQ(request["prepayid"], reply["Data"]["WxPayParams"]["prepay_id"]);
    EXPECT_EQ(request["package"], "Sign=WXPay");
    // Rebuilds the string the shop signed: the six request fields in alphabetical key order as
    // key=value&, then key= and the merchant key, hashed with MD5 to hex.
    std::string text;
    for (auto* key : {"appid", "noncestr", "package", "partnerid", "prepayid", "timestamp"})
        text += std::string(key) + "=" + request[key].get<std::string>() + "&";
    EXPECT_EQ(request["sign"], md5Hex(text + "key=" + keys().merchant));

    // Paying again asks for a fresh prepayment; the older one is no longer the order's.
    auto again = order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "微信"}});
    ASSERT_EQ(again["Code"], 200) << again.dump();
    std::string prepay = again["Data"]["WxPayParams"]["prepay_id"];
    EXPECT_NE(prepay, request["prepayid"]);
    // A WeChat Pay-signed WxPrepayInfo call tells what the new prepayment is for: its amount, its
    // order and the URL where the shop takes notices.
    auto info = notify("/Pay/WxPrepayInfo", {{"prepay_id", prepay}}, keys().weChatPay);
    EXPECT_EQ(info["Data"]["total_fee"], "170.00");
    EXPECT_EQ(info["Data"]["out_trade_no"], number);
    EXPECT_EQ(info["Data"]["notify_url"], server->webBaseURL() + "Pay/WxPayNotify");
    // The replaced prepayment answers 513, and a call signed with the Alipay key answers 516.
    EXPECT_EQ(notify("/Pay/WxPrepayInfo", {{"prepay_id", request["prepayid"].get<std::string>()}}, keys().weChatPay)["Code"], 513);
    EXPECT_EQ(notify("/Pay/WxPrepayInfo", {{"prepay_id", prepay}}, keys().alipay)["Code"], 516);
    // weChatPaid sends the reply's price, 170.00, as the amount paid.
    EXPECT_EQ(weChatPaid(again, "W1")["Code"], 200);
    EXPECT_EQ(stateOf(number), OrderPaid);
    EXPECT_EQ(notify("/Pay/WxPrepayInfo", {{"prepay_id", prepay}}, keys().weChatPay)["Code"], 514);  // nothing to pay

    // A cash-on-delivery order goes straight to its own state, and PaySuccess counts it as
    // settled.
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
    ASSERT_EQ(alipayPaid(reply, "A1")["Code"], 200);
    ASSERT_EQ(alipayPaid(reply, "A1")["Code"], 200);  // a repeated notice credits nothing more
    // 166.90 plus 10 freight is 176.90, whose whole yuan give 176 points, so 120 becomes 296.
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Data"]["Points"], 296);
    // The newest entry of the points bill is this order's credit, with the goods' name as its
    // memo.
    auto bill = postForm("/Account/CusPointList", {{"CusNo", std::to_string(kDemoCusNo)}, {"PageNo", "1"}, {"Num", "10"}});
    ASSERT_EQ(bill["Code"], 200) << bill.dump();
    EXPECT_EQ(bill["Data"][0]["Point"], "+176");
    EXPECT_EQ(bill["Data"][0]["Memo"], "贝恩嘉 家庭装婴儿配方奶粉");
}

TEST_F(PaymentEndpoints, ASecondPaymentOfAnOrderIsKeptForRefundAndEachTradeCountsOnce) {
    auto first = submit({line("1001", 1, "166.90")}, "166", "微信");
    ASSERT_EQ(first["Code"], 200) << first.dump();
    std::string number = first["Data"]["out_trand_no"];
    // Paying again with Alipay voids the WeChat prepayment handed out before.
    auto second = order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}});
    ASSERT_EQ(second["Code"], 200) << second.dump();
    auto third = order("/Order/ReOrder", {{"OrderNo", number}, {"PayMode", "支付宝"}});
    ASSERT_EQ(third["Code"], 200) << third.dump();
    // Once Alipay has taken over, the shop no longer knows the first WeChat prepayment.
    EXPECT_EQ(notify("/Pay/WxPrepayInfo", {{"prepay_id", first["Data"]["WxPayParams"]["prepay_id"].get<std::string>()}}, keys().weChatPay)["Code"],
              513);

    // Each notice is sent in turn against the same order. The state and the running refund count
    // are checked after each one, and the newest refund's reason when one is given.
    struct Case {
        const char* what;
        std::function<nlohmann::json()> notice;
        int state;
        std::size_t refunds;
        const char* reason;
    } cases[] = {
        {"the voided WeChat prepayment", [&] { return weChatPaid(first, "W1"); }, OrderAwaitingPayment, 1,
         "an attempt voided by a later one"},
        {"the voided Alipay order string", [&] { return alipayPaid(second, "A1"); }, OrderAwaitingPayment, 2,
         "an attempt voided by a later one"},
        {"the current order string", [&] { return alipayPaid(third, "A2"); }, OrderPaid, 2, nullptr},
        {"the current one replayed", [&] { return alipayPaid(third, "A2"); }, OrderPaid, 2, nullptr},
        {"a voided one replayed", [&] { return weChatPaid(first, "W1"); }, OrderPaid, 2, nullptr},
        {"the same order string paid twice", [&] { return alipayPaid(third, "A3"); }, OrderPaid, 3,
         "the order is paid already"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.notice()["Code"], 200) << c.what;  // the provider stops sending it
        EXPECT_EQ(stateOf(number), c.state) << c.what;
        auto owed = refunds();
        ASSERT_EQ(owed.size(), c.refunds) << c.what;
        if (c.reason) {
            EXPECT_EQ(owed.back()["Reason"], c.reason) << c.what;
        }
    }
    // Refunds in order are W1 through WeChat Pay, A1 for the voided order string, then A3. A3's
    // amount is 166.90 plus 10 freight.
    auto owed = refunds();
    EXPECT_EQ(owed[0]["Provider"], "wxpay");
    EXPECT_EQ(owed[0]["TradeNo"], "W1");
    EXPECT_EQ(owed[2]["TradeNo"], "A3");
    EXPECT_EQ(owed[2]["OrderNo"], number);
    EXPECT_EQ(owed[2]["Amount"], "176.90");
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Data"]["Points"], 296);  // credited for one payment only
    // A2 is the trade recorded as the one that paid the order.
    EXPECT_EQ(server->state().trades.find("alipay", "A2")->outcome, TradeOutcome::Paid);
}

TEST_F(PaymentEndpoints, ReplayedNoticesFromManyThreadsPayTheOrderOnce) {
    // Five rounds, each a fresh Alipay order paid by eight notices at once.
    for (int round = 0; round < 5; ++round) {
        auto reply = submit({line("1001", 1, "166.90")}, "166");
        ASSERT_EQ(reply["Code"], 200) << reply.dump();
        std::vector<std::thread> threads;
        std::atomic<int> taken{0};
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i, round] {
                // Each thread opens its own client on the shop's web port instead of sharing the
                // fixture's.
                httplib::Client client("127.0.0.1", server->webPort());
                auto fields = testpay::orderStringFields(reply["Data"]["AliPayParams"].get<std::string>()).value();
                testpay::Fields notice{{"out_trade_no", fields["out_trade_no"]}, {"trade_no", (i % 2 ? "A" : "B") + std::to_string(round)},
                                       {"total_fee", fields["total_fee"]}, {"trade_status", "TRADE_SUCCESS"},
                                       {"passback_params", fields["passback_params"]}};
                // Signed with the Alipay key, as notify does.
                notice["sign"] = testpay::hmacSignature(notice, keys().alipay);
                auto result = client.Post("/Pay/AlipayNotify", nlohmann::json(notice).dump(), "application/json");
                if (result && nlohmann::json::parse(result->body)["Code"] == 200) ++taken;
            });
        for (auto& thread : threads) thread.join();
        // Every notice is answered 200, whether it paid the order, repeated a trade or was kept
        // for refund.
        EXPECT_EQ(taken.load(), 8);
        // Refunds add up across rounds, so round n leaves n+1 in all.
        EXPECT_EQ(stateOf(reply["Data"]["out_trand_no"]), OrderPaid);
        // Two trades of one order: one paid it, the other is owed back, whichever came first.
        EXPECT_EQ(refunds().size(), static_cast<std::size_t>(round + 1));
    }
}

TEST_F(PaymentEndpoints, ACustomerHasOnlySoManyOrdersAwaitingPaymentAndPaidOrCashOrdersDoNotCount) {
    auto& state = server->state();
    // The cap is read from the running shop, so the loop fits whatever limit it was started with.
    const auto most = state.payment.mostAwaitingOrders;
    std::vector<nlohmann::json> placed;
    while (state.orders.countAwaiting(kDemoCusNo) < most) {
        // Alternates Alipay and WeChat Pay starting with Alipay, so placed[1] is a WeChat order.
        auto reply = submit({line("1001", 1, "166.90")}, "166", placed.size() % 2 ? "微信" : "支付宝");
        ASSERT_EQ(reply["Code"], 200) << reply.dump();
        placed.push_back(reply);
    }
    ASSERT_FALSE(placed.empty());
    // The providers learn whose order a payment attempt is for.
    auto info = notify("/Pay/WxPrepayInfo", {{"prepay_id", placed[1]["Data"]["WxPayParams"]["prepay_id"].get<std::string>()}},
                       keys().weChatPay);
    // buyer is the customer number as a string.
    EXPECT_EQ(info["Data"]["buyer"], std::to_string(kDemoCusNo));

    for (auto* mode : {"支付宝", "微信"}) {
        auto refused = submit({line("1001", 1, "166.90")}, "166", mode);
        EXPECT_EQ(refused["Code"], 521) << mode;
        EXPECT_EQ(refused["Message"], "待付款订单过多，请先支付已有订单") << mode;
    }
    // Refused submits add nothing to the awaiting count.
    EXPECT_EQ(state.orders.countAwaiting(kDemoCusNo), most);
    // Paid on delivery needs no payment, so it is still taken.
    EXPECT_EQ(submit({line("1001", 1, "166.90")}, "166", "货到付款")["Code"], 200);
    // A paid order makes room for one more, and no more.
    ASSERT_EQ(alipayPaid(placed[0], "A1")["Code"], 200);
    // The slot that paying placed[0] freed takes one order, and the next is refused again.
    EXPECT_EQ(submit({line("1001", 1, "166.90")}, "166")["Code"], 200);
    EXPECT_EQ(submit({line("1001", 1, "166.90")}, "166")["Code"], 521);
    // So do orders that lapse.
    clock += state.payment.paymentWindowSeconds;
    // Moving the clock by a full payment window lapses every order still awaiting payment, so room
    // opens again.
    EXPECT_EQ(submit({line("1001", 1, "166.90")}, "166")["Code"], 200);
}

TEST_F(PaymentEndpoints, GoodsOfALapsedOrderNoLongerCountAgainstTheLimit) {
    // Two of 1003 awaiting payment use up its limit of 2, so one more is refused with 443 even on
    // delivery.
    ASSERT_EQ(submit({line("1003", 2, "80.00")}, "160")["Code"], 200);
    EXPECT_EQ(submit({line("1003", 1, "80.00")}, "80", "货到付款")["Code"], 443);
    // Once that order lapses its two stop counting. The two then ordered on delivery do count, so
    // one more is refused.
    clock += server->state().payment.paymentWindowSeconds;
    EXPECT_EQ(submit({line("1003", 2, "80.00")}, "160", "货到付款")["Code"], 200);
    EXPECT_EQ(submit({line("1003", 1, "80.00")}, "80")["Code"], 443);
}

// A shop file from before the shop kept a tally of what each customer ordered: its orders
// still count against a goods' limit, as many as before.
TEST(OrderedGoodsFile, TheOrdersOfAnEarlierFileCountAgainstALimit) {
    // Both servers below open the same database under this fresh folder.
    auto options = optionsInFreshFolder("earlier-ordered-goods");
    const std::int64_t customer = 10004;
    std::map<std::string, std::int64_t> counted;
    {
        // The first server exists only inside this block, so it is gone before the file is edited.
        // Its per-goods counts are the reference.
        TestShopServer first(options);
        for (auto& order : first.state().orders.list(customer, false, 0, 100))
            for (auto& line : order.lines) counted[line.productId] = first.state().orders.countOrdered(customer, line.productId);
    }
    ASSERT_FALSE(counted.empty());
    sqlite3* earlier = nullptr;
    ASSERT_EQ(sqlite3_open(options.databasePath.c_str(), &earlier), SQLITE_OK);
    // Without the tally table, the next server must still give the same counts for each goods.
    EXPECT_EQ(sqlite3_exec(earlier, "DROP TABLE ordered_goods", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(earlier);
    sqlite3_close(earlier);

    TestShopServer shop(options);
    std::int64_t total = 0;
    for (auto& [goods, count] : counted) {
        EXPECT_EQ(shop.state().orders.countOrdered(customer, goods), count) << goods;
        total += count;
    }
    // Makes sure the comparison covered goods that were actually ordered.
    EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace testshop
