/*
 * Checks a member's held coupons and points bill, using a demo customer seeded with coupons in
 * each state. Coupons are listed by TicketState: 1 holds the valid unused ones (rules 1 and 3), 2
 * the used one and 3 the lapsed ones. The fixture's clock moves forward to show a coupon changing
 * lists the day after its last. The points bill is paged, and its total matches the points that
 * login reports.
 */
#include "ShopServerFixture.h"
#include "TicketStore.h"

namespace testshop {
namespace {

// The third demo customer holds coupons of rules 1 (collected 2 days ago, 30 days valid),
// 3 (10 days ago, 30 days), 2 (used), 4 (40 days ago, 20 days) and 6 (25 days ago, 10 days),
// and a points bill of 25 lines.
constexpr const char* kMemberPhone = "13500135000";
constexpr const char* kMemberPassword = "coupon2026";
constexpr std::int64_t kMemberCusNo = 10003;
// Seconds in a day, used to move the clock and to rebuild end dates.
constexpr std::int64_t kDay = 24 * 3600;

class HeldPromotionEndpoints : public ShopServerFixture {
protected:
    // By default this asks for the member, page 1 of 10, unsigned. The sign and customer arguments
    // serve the refusal cases.
    nlohmann::json tickets(const std::string& state, int page = 1, int num = 10, bool sign = false,
                           std::int64_t cusNo = kMemberCusNo) {
        return postJson("/Account/CusTicketList", {{"CusNo", std::to_string(cusNo)}, {"PageNo", page}, {"Num", num},
                                                   {"TicketState", state}}, sign);
    }
    // Returns rule ids in reply order. A non-200 reply is marked as a failure without stopping the
    // test.
    std::vector<std::string> rulesOf(const nlohmann::json& reply) {
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        std::vector<std::string> rules;
        for (auto& t : reply["Data"]) rules.push_back(t["TicketRuleID"]);
        return rules;
    }
    // Posts as a form, not JSON, at ten lines a page.
    nlohmann::json points(int page) {
        return postForm("/Account/CusPointList",
                        {{"CusNo", std::to_string(kMemberCusNo)}, {"PageNo", std::to_string(page)}, {"Num", "10"}});
    }
};

TEST_F(HeldPromotionEndpoints, CouponsAreListedByTheirStateOnTheShopsClock) {
    EXPECT_EQ(tickets("1")["Code"], 420);
    signIn(kMemberPhone, kMemberPassword);
    using Rules = std::vector<std::string>;
    EXPECT_EQ(rulesOf(tickets("1", 1, 10, true)), (Rules{"1", "3"}));
    EXPECT_EQ(rulesOf(tickets("2")), Rules{"2"});
    EXPECT_EQ(rulesOf(tickets("3")), (Rules{"4", "6"}));
    // At one per page, page 2 holds the second coupon and page 3 is empty, not refused.
    EXPECT_EQ(rulesOf(tickets("1", 2, 1)), Rules{"3"});
    EXPECT_EQ(rulesOf(tickets("1", 3, 1)), Rules{});

    auto first = tickets("1")["Data"][0];
    EXPECT_EQ(first["Title"], "全场通用券");
    EXPECT_EQ(first["Amount"], "10");
    // The end date is the collection time plus 30 days: two days ago plus 30.
    EXPECT_EQ(first["TicketEndTime"], chinaDate(clock - 2 * kDay + 30 * kDay));
    EXPECT_EQ(first["IsReceived"], true);

    clock += 20 * kDay;  // the last day of rule 3's coupon
    EXPECT_EQ(rulesOf(tickets("1")), (Rules{"1", "3"}));
    // Rule 3 was collected 10 days ago with 30 days valid. One more day moves it to the lapsed
    // list, ahead of 4 and 6.
    clock += kDay;
    EXPECT_EQ(rulesOf(tickets("1")), Rules{"1"});
    EXPECT_EQ(rulesOf(tickets("3")), (Rules{"3", "4", "6"}));
}

TEST_F(HeldPromotionEndpoints, CouponListRefusals) {
    signIn(kMemberPhone, kMemberPassword);
    // A state outside 1 to 3 gives 550. Page 0, or a size of 0 or over 50, gives 400. Another
    // customer's number gives 421.
    struct Case {
        const char* state;
        int page, num;
        std::int64_t cusNo;
        int code;
    } cases[] = {
        {"0", 1, 10, kMemberCusNo, 550}, {"4", 1, 10, kMemberCusNo, 550}, {"", 1, 10, kMemberCusNo, 550},
        {"1", 0, 10, kMemberCusNo, 400}, {"1", 1, 0, kMemberCusNo, 400},  {"1", 1, 51, kMemberCusNo, 400},
        {"1", 1, 10, kDemoCusNo, 421},
    };
    for (auto& c : cases)
        EXPECT_EQ(tickets(c.state, c.page, c.num, false, c.cusNo)["Code"], c.code) << c.state << " " << c.page << " " << c.num;
}

TEST_F(HeldPromotionEndpoints, ACollectedCouponIsListedAsNotUsed) {
    signIn(kMemberPhone, kMemberPassword);
    // Rule 5 is collected here and then lists after 1 and 3.
    ASSERT_EQ(postJson("/Activity/GetTicket", {{"CusNo", std::to_string(kMemberCusNo)}, {"TicketRuleID", "5"}})["Code"], 200);
    EXPECT_EQ(rulesOf(tickets("1")), (std::vector<std::string>{"1", "3", "5"}));
}

TEST_F(HeldPromotionEndpoints, ThePointsBillPagesNewestFirstToItsEnd) {
    EXPECT_EQ(points(1)["Code"], 420);
    signIn(kMemberPhone, kMemberPassword);
    std::vector<std::size_t> sizes;
    for (int page = 1; page <= 4; ++page) {
        auto reply = points(page);
        ASSERT_EQ(reply["Code"], 200) << reply.dump();
        sizes.push_back(reply["Data"].size());
    }
    // 25 lines at 10 a page give 10, 10, 5, then an empty page.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 5, 0}));
    auto newest = points(1)["Data"][0];
    // The newest line is 8 days old. Point is signed text: "+188" for a gain, "-50" for a spend.
    EXPECT_EQ(newest["CreateTime"], chinaDate(clock - 8 * kDay));
    EXPECT_EQ(newest["Point"], "+188");
    EXPECT_EQ(newest["Memo"], "蓝牙降噪耳机");
    EXPECT_EQ(points(1)["Data"][1]["Point"], "-50");
    EXPECT_EQ(login(kMemberPhone, kMemberPassword)["Data"]["Points"], 1634);  // the bill is its history
}

}  // namespace
}  // namespace testshop
