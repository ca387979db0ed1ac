/*
 * Tests of the favourites and feedback endpoints, run against a live test shop: each test signs in
 * the demo customer, posts forms or JSON, then checks the reply codes and what the shop's state
 * keeps. Favourites lists page ten at a time with the newest first. Adds and deletes touch only
 * the session's own customer. Feedback keeps its sender, or 0 when no one is signed in.
 */
#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

class FavouriteEndpoints : public ShopServerFixture {
protected:
    // The goods ids of one page of the signed-in customer's favourites.
    std::vector<std::int64_t> page(std::int64_t skip) {
        // CusNo is fixed at 10001, so this only yields 200 while the session is that customer's;
        // otherwise the code check fails.
        auto reply = postForm("/Account/CusProductFavList",
                              {{"KeyWords", ""}, {"Skip", std::to_string(skip)}, {"Take", "10"}, {"CusNo", "10001"}});
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        std::vector<std::int64_t> ids;
        for (auto& record : reply["Data"]) {
            EXPECT_EQ(record["ActionData"]["ActionType"], 40);
            EXPECT_FALSE(record["ShowData"].empty());
            // GoodsID comes back as a string, so it is parsed; a non-numeric id would throw.
            ids.push_back(std::stoll(record["ActionData"]["GoodsID"].get<std::string>()));
        }
        return ids;
    }
};

TEST_F(FavouriteEndpoints, TheListPagesTheCustomersOwnFavouritesNewestFirst) {
    signIn(kDemoPhone, kDemoPassword);
    // The demo customer keeps 23 favourites: pages of 10, 10 and 3, then an empty fourth page.
    auto first = page(0), second = page(10), third = page(20), beyond = page(30);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first.front(), 1012);
    EXPECT_EQ(second.size(), 10u);
    EXPECT_EQ(third.size(), 3u);
    EXPECT_EQ(third.back(), 1660);
    EXPECT_TRUE(beyond.empty());

    // Another customer's list and a list without a session are refused.
    EXPECT_EQ(postForm("/Account/CusProductFavList", {{"Skip", "0"}, {"Take", "10"}, {"CusNo", "10002"}})["Code"], 421);
    sessionToken.clear();
    EXPECT_EQ(postForm("/Account/CusProductFavList", {{"Skip", "0"}, {"Take", "10"}, {"CusNo", "10001"}})["Code"], 420);
}

TEST_F(FavouriteEndpoints, AddingAndDeletingChangeOnlyTheCustomersList) {
    signIn(kDemoPhone, kDemoPassword);
    auto add = [&](const std::string& id) {
        return postForm("/Product/ProductFavAdd", signedForm("/Product/ProductFavAdd", {{"CusNo", "10001"}, {"Product_ID", id}}));
    };
    EXPECT_EQ(add("1500")["Code"], 200);
    EXPECT_EQ(add("1512")["Code"], 200);  // already kept: moves to the front
    EXPECT_EQ(page(0)[0], 1512);
    EXPECT_EQ(page(0)[1], 1500);
    // Only 1500 was new, so 23 became 24 and the third page now holds 4.
    EXPECT_EQ(page(20).size(), 4u);

    struct Case {
        std::string id;
        int code;
    } refusals[] = {{"999999", 440}, {"abc", 400}, {"", 400}, {"-3", 400}};
    // An unknown goods id gets 440; text, empty and negative ids get 400 before any lookup.
    for (auto& c : refusals) EXPECT_EQ(add(c.id)["Code"], c.code) << c.id;
    // Unsigned, an add is refused.
    EXPECT_EQ(postForm("/Product/ProductFavAdd", {{"CusNo", "10001"}, {"Product_ID", "1600"}})["Code"], 401);

    auto deleted = postForm("/Account/CusProductFavDelete", {{"Product_ID", "1512"}, {"CusNo", "10001"}});
    EXPECT_EQ(deleted["Code"], 200) << deleted.dump();
    EXPECT_EQ(page(0)[0], 1500);
    // Deleting a favourite that is already gone still answers 200.
    EXPECT_EQ(postForm("/Account/CusProductFavDelete", {{"Product_ID", "1512"}, {"CusNo", "10001"}})["Code"], 200);
    // Someone else's favourites stay as they were.
    EXPECT_EQ(postForm("/Account/CusProductFavDelete", {{"Product_ID", "1005"}, {"CusNo", "10002"}})["Code"], 421);
    EXPECT_EQ(server->state().favourites.list(kOtherCusNo).size(), 4u);
}

TEST_F(FavouriteEndpoints, FeedbackIsKeptWithTheSenderWhenThereIsOne) {
    auto send = [&](const std::string& info) {
        return postJson("/Common/Feedback", {{"OSType", 1}, {"OSVersion", "8.0"}, {"AppVersion", "2.3.1"}, {"Info", info}});
    };
    EXPECT_EQ(send("结算页打不开")["Code"], 200);
    signIn(kDemoPhone, kDemoPassword);
    EXPECT_EQ(send("  希望多一些进口奶粉 ")["Code"], 200);
    for (auto* bad : {"", "   "}) EXPECT_EQ(send(bad)["Code"], 400) << bad;
    // 4001 characters is over the accepted length.
    EXPECT_EQ(send(std::string(4001, 'x'))["Code"], 400);
    sessionToken = "no-such-session";
    // An unknown session gets 420 rather than being kept as unsigned feedback, so only two rows
    // remain.
    EXPECT_EQ(send("过期的登录")["Code"], 420);

    auto kept = server->state().feedback.all();
    ASSERT_EQ(kept.size(), 2u);
    // No sign-in is kept as cusNo 0, and OSType is stored as text.
    EXPECT_EQ(kept[0].cusNo, 0);
    EXPECT_EQ(kept[0].info, "结算页打不开");
    EXPECT_EQ(kept[0].osType, "1");
    EXPECT_EQ(kept[1].cusNo, kDemoCusNo);
    EXPECT_EQ(kept[1].info, "希望多一些进口奶粉");
    EXPECT_EQ(kept[1].appVersion, "2.3.1");
}

}  // namespace
}  // namespace testshop
