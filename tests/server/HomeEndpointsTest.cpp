// The home tab's endpoints from the demo catalogue: the feed with every kind of block, the
// top classes, a class page's head pictures, icons and goods groups, the hot words, and
// what an unknown class or a path the class pages do not have is answered. Every class a
// banner or group names is a tail class, whose list holds only its own goods.

#include "GroupBuyStore.h"
#include "ShopServerFixture.h"

namespace testshop {
namespace {

class HomeEndpointsTest : public ShopServerFixture {
protected:
    nlohmann::json get(const std::string& path) { return envelopeOf(web->Get(path.c_str())); }
    static std::vector<int> actionTypes(const nlohmann::json& records) {
        std::vector<int> types;
        for (auto& record : records) types.push_back(record["ActionData"]["ActionType"].get<int>());
        return types;
    }
};

TEST_F(HomeEndpointsTest, HomeFeedHoldsEveryKindOfBlockAsContentRecords) {
    auto reply = get("/HomePage");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto& data = reply["Data"];
    // Carousel: a collection, a web page, a tail class, a brand and a goods.
    EXPECT_EQ(actionTypes(data["HeadPics"]), (std::vector<int>{90, 60, 30, 50, 40, 90}));
    ASSERT_GE(data["Hots"].size(), 2u);
    for (auto& hot : data["Hots"]) {
        EXPECT_EQ(hot["BigPic"]["ActionData"]["ActionType"], 90);
        EXPECT_EQ(actionTypes(hot["SmallPics"]), (std::vector<int>{40, 40}));
    }
    // Goods rows both shorter than five (no see-more tile) and longer.
    std::vector<std::size_t> sizes;
    for (auto& block : data["TailClasses"]) {
        EXPECT_EQ(block["Banner"]["ActionData"]["ActionType"], 30);
        sizes.push_back(block["List"].size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{6, 4, 7, 5, 6}));
    EXPECT_EQ(actionTypes(data["Brands"]), (std::vector<int>{50, 50, 50, 50, 90, 90, 60}));
    // Brands and collections run until a time after the shop's start.
    for (auto& record : data["Brands"]) {
        if (record["ActionData"]["ActionType"] == 60) continue;
        EXPECT_GT(record["ShowData"]["EndTime"].get<std::string>(), chinaDateTime(server->now())) << record.dump();
    }
    // Pictures are addresses the app can fetch.
    EXPECT_EQ(data["Brands"][0]["ShowData"]["ImgUrl"].get<std::string>().rfind(server->webBaseURL(), 0), 0u);
}

TEST_F(HomeEndpointsTest, ClassPagesListTopClassesWithTheirHeadIconsAndGroups) {
    auto classes = get("/Class");
    ASSERT_EQ(classes["Code"], 200);
    ASSERT_EQ(classes["Data"].size(), 10u);
    EXPECT_EQ(classes["Data"][0], (nlohmann::json{{"ID", 1}, {"Name", "母婴"}}));

    auto head = get("/Class/1");
    ASSERT_EQ(head["Code"], 200) << head.dump();
    auto types = actionTypes(head["Data"]["HeadPics"]);
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), 30);
    EXPECT_EQ(head["Data"]["HeadPics"][0]["ShowData"]["Title"], "婴儿奶粉");
    EXPECT_EQ(types.back(), 90);

    auto data = get("/Class/ClassData?id=1");
    ASSERT_EQ(data["Code"], 200) << data.dump();
    EXPECT_EQ(actionTypes(data["Data"]["ClassIcons"]), std::vector<int>(6, 30));
    // A group for each tail class, of its best sellers; its see-more tile opens its list.
    std::vector<std::size_t> sizes;
    for (auto& group : data["Data"]["TailClasses"]) {
        EXPECT_EQ(group["Banner"]["ActionData"]["ActionType"], 30);
        EXPECT_FALSE(group["Banner"]["ShowData"]["Title"].get<std::string>().empty());
        sizes.push_back(group["List"].size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{8, 3, 5, 8, 3, 5}));
    EXPECT_EQ(data["Data"]["TailClasses"][1]["Banner"]["ShowData"]["Title"], "成长奶粉");
    // A class of two sub-classes has four icons: one row on the page.
    EXPECT_EQ(get("/Class/ClassData?id=4")["Data"]["ClassIcons"].size(), 4u);
}

TEST_F(HomeEndpointsTest, UnknownClassesAndPathsAreRefused) {
    struct Case {
        const char* path;
        int code;
    };
    for (auto [path, code] : {Case{"/Class/99", 400}, Case{"/Class/101", 400}, Case{"/Class/ClassData?id=x", 400},
                              Case{"/Class/ClassData", 400}, Case{"/Class/1x", 404}, Case{"/Class/", 404},
                              Case{"/Class/1/2", 404}})
        EXPECT_EQ(get(path)["Code"], code) << path;
}

TEST_F(HomeEndpointsTest, HotWordsAreTheDemoWordsInOrder) {
    auto reply = get("/Product/ProductHotsTarget");
    ASSERT_EQ(reply["Code"], 200);
    ASSERT_EQ(reply["Data"].size(), 12u);
    EXPECT_EQ(reply["Data"][0], (nlohmann::json{{"Name", "奶粉"}}));
    EXPECT_EQ(reply["Data"][11], (nlohmann::json{{"Name", "连衣裙"}}));
}

}  // namespace
}  // namespace testshop
