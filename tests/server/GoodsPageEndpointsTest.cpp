/*
 * Drives the goods page endpoints of a running test shop through the fixture's postJson and checks
 * their envelopes: the detail record, the option list, paged reviews, adding to the cart and
 * collecting coupons. Replies are read by their Code and Data fields. For cart and coupon changes
 * the test also looks into the server's state, to confirm what was or was not stored. Calls that
 * need a session come after signIn, and the same calls made before it show the refusal 420. SetUp
 * strips goods 1006 of its options, so every test has one goods without any.
 */
#include "GoodsDetailStore.h"
#include "ShopServerFixture.h"
#include "ShopState.h"
#include "tests/support/GoodsWithoutOptions.h"

namespace testshop {
namespace {

// Goods 1023: two options (经典款 1段 with 99 in stock, 有机款 1段 with none), at most 5 per
// customer, one gift, coupons. Goods 1006: its options taken away.
class GoodsPageEndpoints : public ShopServerFixture {
protected:
    // The fixture's own SetUp runs first so the server is set up before its state is touched.
    void SetUp() override {
        ShopServerFixture::SetUp();
        takeOptionsAway(server->state(), 1006);
    }
    nlohmann::json detail(const std::string& id) { return postJson("/Product/ProductDetailV2", {{"Product_ID", id}}); }
    // Every field goes as text, with the demo customer number, so the cases below can pass empty
    // or out-of-range values and see the endpoint refuse them.
    nlohmann::json cartAdd(const std::string& goods, const std::string& num, const std::string& color,
                           const std::string& style) {
        return postJson("/Account/CartAdd", {{"Product_ID", goods}, {"Num", num}, {"CusNo", std::to_string(kDemoCusNo)},
                                             {"Color_ID", color}, {"Style_ID", style}, {"ClientType", "0"}});
    }
    // The trailing false leaves the body unsigned. CusNo is sent as given, so "0" asks for the
    // list without any customer.
    nlohmann::json rules(const std::string& cusNo) {
        return postJson("/Activity/TicketRuleList", {{"CusNo", cusNo}}, false);
    }
    nlohmann::json getTicket(const std::string& rule) {
        return postJson("/Activity/GetTicket", {{"CusNo", std::to_string(kDemoCusNo)}, {"TicketRuleID", rule}}, false);
    }
    // Finds a rule by TicketRuleID in a TicketRuleList Data array and returns its IsReceived flag.
    // A missing rule records a non-fatal failure and reads as false, so the test goes on.
    static bool received(const nlohmann::json& list, const std::string& rule) {
        for (auto& r : list)
            if (r["TicketRuleID"] == rule) return r["IsReceived"].get<bool>();
        ADD_FAILURE() << "no rule " << rule;
        return false;
    }
};

// Prices and counts come back as text, while Havegift and HaveTicket are booleans. The comparisons
// keep those types, so a number "5" would not match.
TEST_F(GoodsPageEndpoints, DetailCarriesEverythingThePageShows) {
    auto reply = detail("1023");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto& data = reply["Data"];
    EXPECT_EQ(data["Name"], "小禾苗 热卖儿童成长奶粉");
    EXPECT_EQ(data["Price"], "323.90");
    EXPECT_EQ(data["Haveitems"], "1");
    EXPECT_EQ(data["Havegift"], true);
    EXPECT_EQ(data["HaveTicket"], true);
    EXPECT_EQ(data["Limit"], "5");
    ASSERT_FALSE(data["Imgs"].empty());
    // rfind at position 0 tests only for a prefix: the picture must point at the local server, on
    // whatever port it took.
    EXPECT_EQ(data["Imgs"][0]["Url"].get<std::string>().rfind("http://127.0.0.1:", 0), 0u) << data["Imgs"].dump();
    EXPECT_EQ(data["ProductParams"].size(), 5u);
    auto& items = data["ProductDesc"]["List"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["Type"], 2);
    EXPECT_EQ(items[1]["Type"], 1);
    EXPECT_GT(items[1]["ImgHeight"].get<int>(), 0);
    ASSERT_EQ(data["ADList"].size(), 1u);
    EXPECT_EQ(data["ADList"][0]["ActionData"]["ActionType"], 40);
    // The goods stripped in SetUp answers Haveitems "0". An absent but well-formed id gives 440,
    // and a non-numeric id gives 400.
    EXPECT_EQ(detail("1006")["Data"]["Haveitems"], "0");
    EXPECT_EQ(detail("999999")["Code"], 440);
    EXPECT_EQ(detail("abc")["Code"], 400);
}

TEST_F(GoodsPageEndpoints, OptionsListEachPairWithItsStockAndGoodsWithoutOptionsAnswer505) {
    auto reply = postJson("/Product/ProductItem", {{"Product_ID", "1023"}});
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    // The whole Data array is compared, so order matters: color 1 comes before color 2, and Stock
    // is a number, not text.
    EXPECT_EQ(reply["Data"], (nlohmann::json{
        {{"Color_ID", "1"}, {"Color_Nm", "经典款"}, {"Style_ID", "1"}, {"Style_Nm", "1段"}, {"Stock", 99}},
        {{"Color_ID", "2"}, {"Color_Nm", "有机款"}, {"Style_ID", "1"}, {"Style_Nm", "1段"}, {"Stock", 0}}}));
    auto none = postJson("/Product/ProductItem", {{"Product_ID", "1006"}});
    EXPECT_EQ(none["Code"], 505);
    EXPECT_EQ(none["Message"], "该商品没有分类");
}

TEST_F(GoodsPageEndpoints, ReviewsPageNewestFirstSignedOrNot) {
    // The first page goes unsigned and the second signed by default, so both kinds are served. 13
    // reviews at 10 a page give 10, then 3.
    auto first = postJson("/Product/ProductReviewList", {{"Product_ID", "1001"}, {"CusNo", "0"}, {"PageNo", "1"}, {"Num", "10"}}, false);
    ASSERT_EQ(first["Code"], 200) << first.dump();
    ASSERT_EQ(first["Data"].size(), 10u);
    auto second = postJson("/Product/ProductReviewList", {{"Product_ID", "1001"}, {"CusNo", "0"}, {"PageNo", "2"}, {"Num", "10"}});
    EXPECT_EQ(second["Data"].size(), 3u);  // 1001 has 13
    // CreateTime is compared as text, so newest first means the first entry sorts no lower than
    // the tenth.
    EXPECT_GE(first["Data"][0]["CreateTime"].get<std::string>(), first["Data"][9]["CreateTime"].get<std::string>());
    bool sawPicture = false;
    for (auto& review : first["Data"]) {
        EXPECT_FALSE(review["ReviewText"].get<std::string>().empty());
        // At least one review on the page must carry a picture with a text address; others may
        // have none.
        for (auto& picture : review["Imgs"]) sawPicture = sawPicture || picture["ImgUrl"].is_string();
    }
    EXPECT_TRUE(sawPicture);
    EXPECT_EQ(postJson("/Product/ProductReviewList", {{"Product_ID", "1001"}, {"PageNo", "0"}, {"Num", "10"}})["Code"], 400);
}

TEST_F(GoodsPageEndpoints, CartAddChecksTheSessionTheOptionStockAndLimit) {
    // Before signIn the customer number alone is not enough.
    EXPECT_EQ(cartAdd("1023", "1", "1", "1")["Code"], 420);
    signIn(kDemoPhone, kDemoPassword);
    // Each case breaks one rule and expects its own code: a pair the goods lacks, an empty option,
    // a count over 5, empty options on 1006, zero, or unknown goods.
    struct Case {
        const char *goods, *num, *color, *style;
        int code;
    } cases[] = {
        {"1023", "1", "1", "2", 441},   // no such pair for the goods
        {"1023", "1", "2", "1", 442},   // none in stock
        {"1023", "6", "1", "1", 443},   // beyond the limit of 5
        {"1006", "1", "", "", 505},     // no options to choose
        {"1023", "0", "1", "1", 400},
        {"999999", "1", "1", "1", 440},
    };
    for (auto& c : cases) EXPECT_EQ(cartAdd(c.goods, c.num, c.color, c.style)["Code"], c.code) << c.goods << " " << c.num;
    // None of the refused adds may leave a cart line behind.
    EXPECT_TRUE(server->state().carts.lines(kDemoCusNo).empty());

    // The same goods and option again grows the one line, up to the limit.
    EXPECT_EQ(cartAdd("1023", "2", "1", "1")["Code"], 200);
    // 2 then 3 reaches the limit of 5 exactly. One more would make 6 and gets 443, the same as
    // asking for 6 at once, so the limit counts what the cart already holds.
    EXPECT_EQ(cartAdd("1023", "3", "1", "1")["Code"], 200);
    EXPECT_EQ(cartAdd("1023", "1", "1", "1")["Code"], 443);
    auto lines = server->state().carts.lines(kDemoCusNo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].goodsId, 1023);
    EXPECT_EQ(lines[0].count, 5);
    // The other customer's cart stays empty: lines are kept per customer number.
    EXPECT_TRUE(server->state().carts.lines(kOtherCusNo).empty());
}

TEST_F(GoodsPageEndpoints, CollectingACouponOncePerRuleAndOnlyWhereAllowed) {
    auto anonymous = rules("0");
    ASSERT_EQ(anonymous["Code"], 200) << anonymous.dump();
    // Every rule the shop offers.
    ASSERT_EQ(anonymous["Data"].size(), testshop::GoodsDetailStore(server->state().database).ticketRules().size());
    EXPECT_FALSE(received(anonymous["Data"], "1"));
    EXPECT_FALSE(anonymous["Data"][0]["TicketEndTime"].get<std::string>().empty());
    EXPECT_EQ(getTicket("1")["Code"], 420);
    EXPECT_EQ(rules(std::to_string(kDemoCusNo))["Code"], 420);  // holdings are the customer's own

    signIn(kDemoPhone, kDemoPassword);
    // After the first collection, the customer's own list marks rule 1 received while the
    // anonymous list still does not.
    auto taken = getTicket("1");
    EXPECT_EQ(taken["Code"], 200) << taken.dump();
    EXPECT_EQ(taken["Message"], "领取成功");
    EXPECT_TRUE(received(rules(std::to_string(kDemoCusNo))["Data"], "1"));
    EXPECT_FALSE(received(rules("0")["Data"], "1"));
    // Collecting the same rule a second time is refused and stores nothing more.
    auto again = getTicket("1");
    EXPECT_EQ(again["Code"], 451);
    EXPECT_EQ(again["Message"], "您已领取过该优惠券");
    EXPECT_EQ(getTicket("5")["Code"], 452);  // for new customers; this one has ordered
    // Rule 77 does not exist. Of all the attempts only one left a coupon.
    EXPECT_EQ(getTicket("77")["Code"], 450);
    EXPECT_EQ(server->state().tickets.list(kDemoCusNo).size(), 1u);
}

}  // namespace
}  // namespace testshop
