/*
 * Exercises the group-buy list, detail and join endpoints against the demo group buys. The tests
 * move the fixture's clock to walk a group buy through its states and seconds, reading each back
 * through the detail endpoint. Joining needs a signed-in customer and changes the JoinNum that
 * detail then reports.
 */
#include "ShopServerFixture.h"
#include "ShopState.h"

#include <set>
#include <vector>

namespace testshop {
namespace {

// The demo group buys open and close relative to the moment the shop loaded them: GB001
// collects (2 of 5) for another hour, GB002 is formed, GB010 opens in 90 s, GB014 ended a
// day ago.
class GroupBuyEndpoints : public ShopServerFixture {
protected:
    // Page and size go as text, and size defaults to the 10 the list test expects.
    nlohmann::json list(const std::string& page, const std::string& num = "10") {
        return postJson("/Activity/GroupByList", {{"PageNo", page}, {"Num", num}}, false);
    }
    nlohmann::json detail(const std::string& id) { return postJson("/Activity/GroupByDetail", {{"GroupID", id}}, false); }
    // The customer number defaults to the demo customer's. Passing another asks for a customer the
    // session is not for.
    nlohmann::json join(const std::string& id, std::int64_t cusNo = kDemoCusNo) {
        return postJson("/Activity/GroupByJoin", {{"GroupID", id}, {"CusNo", std::to_string(cusNo)}}, false);
    }
};

TEST_F(GroupBuyEndpoints, ListPagesTheGroupBuysNotEndedWithTheirRecords) {
    auto first = list("1");
    ASSERT_EQ(first["Code"], 200) << first.dump();
    ASSERT_EQ(first["Data"].size(), 10u);
    auto second = list("2");
    ASSERT_EQ(second["Data"].size(), 3u) << "13 group buys have not ended";
    // Gathering ids into a set shows the two pages share none: 10 + 3 distinct ids.
    std::set<std::string> ids;
    for (auto* page : {&first, &second})
        for (auto& record : (*page)["Data"]) ids.insert(record["GroupID"].get<std::string>());
    EXPECT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids.count("GB014"), 0u);
    std::vector<std::string> order;
    for (auto& record : first["Data"]) order.push_back(record["GroupID"].get<std::string>());
    EXPECT_EQ(order, (std::vector<std::string>{"GB010", "GB011", "GB012", "GB013", "GB008", "GB004", "GB006", "GB003",
                                               "GB007", "GB001"}))
        << "the next to open leads, then the latest opened";

    auto record = detail("GB001")["Data"];
    EXPECT_EQ(record["Name"], "小禾苗 新款儿童成长奶粉（礼盒装）");
    EXPECT_EQ(record["Product_ID"], "1017");
    EXPECT_EQ(record["GroupPrice"], "50.90");
    EXPECT_EQ(record["MarketPrice"], "89.00");
    EXPECT_EQ(record["NeedNum"], 5);
    EXPECT_EQ(record["JoinNum"], 2);
    EXPECT_EQ(record["TStatus"], 1);
    // At the start clock GB001 collects for one more hour, so 3600 seconds remain.
    EXPECT_EQ(record["Seconds"], 3600);
    // BeginTime has 19 characters, so substr(11, 5) is its hour and minute.
    EXPECT_EQ(record["BeginTime"].get<std::string>().size(), 19u);
    EXPECT_EQ(record["BeginTime"].get<std::string>().substr(11, 5), "15:00") << "an hour before 16:00 China time";
    EXPECT_EQ(record["ImgUrl"].get<std::string>().rfind("http://127.0.0.1:", 0), 0u);
    // A goods without an old price: the group price is set against its own price.
    auto plain = detail("GB010")["Data"];
    EXPECT_EQ(plain["Product_ID"], "1001");
    EXPECT_EQ(plain["GroupPrice"], "125.90");
    EXPECT_EQ(plain["MarketPrice"], "166.90");

    // Page 0, a size of 51 and a non-number are refused. Page 9 lies past the end and returns
    // empty Data instead.
    EXPECT_EQ(list("0")["Code"], 400);
    EXPECT_EQ(list("1", "51")["Code"], 400);
    EXPECT_EQ(list("x")["Code"], 400);
    EXPECT_EQ(list("9")["Data"].size(), 0u);
}

TEST_F(GroupBuyEndpoints, StateAndSecondsFollowTheShopsClock) {
    struct Case {
        std::int64_t after;
        const char* id;
        int state;
        std::int64_t seconds;
    };
    // An ended group buy keeps the state it reached with no seconds left: one that never
    // formed must not read as formed (2 and above), which the app would sell.
    for (auto c : std::initializer_list<Case>{{0, "GB010", 0, 90},     {89, "GB010", 0, 1},
                                             {90, "GB010", 1, 7200},  {7289, "GB010", 1, 1},
                                             {7290, "GB010", 1, 0},   {0, "GB002", 2, 79200},
                                             {79200, "GB002", 2, 0},  {0, "GB014", 1, 0}}) {
        // Each case sets the clock to the start plus some seconds. GB010 opens at +90, so +89
        // leaves 1 second. Opening starts a 7200-second run, which ends at +7290 with state 1 and
        // 0 seconds.
        clock = kStartTime + c.after;
        auto record = detail(c.id)["Data"];
        EXPECT_EQ(record["TStatus"], c.state) << c.id << " +" << c.after;
        EXPECT_EQ(record["Seconds"], c.seconds) << c.id << " +" << c.after;
    }
    // An unknown id gives 560; an empty one is malformed and gives 400.
    EXPECT_EQ(detail("nope")["Code"], 560);
    EXPECT_EQ(detail("")["Code"], 400);
}

TEST_F(GroupBuyEndpoints, AnAssistCountsOncePerCustomerAndFormsTheGroup) {
    // GB007 needs 2 and has 1.
    EXPECT_EQ(join("GB007")["Code"], 420) << "no session";
    signIn(kDemoPhone, kDemoPassword);
    // Signed in as the demo customer, joining for the other customer number gives 421.
    EXPECT_EQ(join("GB007", kOtherCusNo)["Code"], 421);
    auto joined = join("GB007");
    EXPECT_EQ(joined["Code"], 200) << joined.dump();
    auto record = detail("GB007")["Data"];
    EXPECT_EQ(record["JoinNum"], 2);
    // GB007 had 1 of 2, so this join makes 2 and TStatus becomes 2.
    EXPECT_EQ(record["TStatus"], 2);

    // A second join by the same customer gives 502 and leaves JoinNum at 2.
    auto again = join("GB007");
    EXPECT_EQ(again["Code"], 502);
    EXPECT_FALSE(again["Message"].get<std::string>().empty());
    EXPECT_EQ(detail("GB007")["Data"]["JoinNum"], 2);

    signIn(kOtherPhone, kOtherPassword);
    struct Case {
        const char* id;
        int code;
    };
    // As the other customer: GB007 is now formed, GB010 is not open yet, and GB014 has ended. Each
    // answers with its own code.
    for (auto c : std::initializer_list<Case>{{"GB007", 562}, {"GB010", 561}, {"GB014", 563}, {"nope", 560}, {"", 400}})
        EXPECT_EQ(join(c.id, kOtherCusNo)["Code"], c.code) << c.id;
    // GB001 still collects, so this join counts: 2 becomes 3.
    EXPECT_EQ(join("GB001", kOtherCusNo)["Code"], 200);
    EXPECT_EQ(detail("GB001")["Data"]["JoinNum"], 3);
}

}  // namespace
}  // namespace testshop
