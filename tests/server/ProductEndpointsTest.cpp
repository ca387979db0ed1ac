// Goods lists from the demo catalogue: filters, sort orders, paging, the collection list's
// signature and refused input.

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

class ProductEndpointsTest : public ShopServerFixture {
protected:
    // Fills in each request field the body leaves out (first page of ten, no brand or class
    // filter, newest first), so a test names only what it varies; a field the body gives is kept,
    // e.g. {"Skip", 10} still gets Take 10.
    nlohmann::json list(nlohmann::json body) {
        const nlohmann::json defaults = {{"Skip", 0},        {"Take", 10},       {"Brand_Id", "0"},
                                         {"CateId", "0"},    {"OrderBy", "new"}, {"OrderByDesc", ""}};
        for (auto& [key, value] : defaults.items())
            if (!body.contains(key)) body[key] = value;
        return postJson("/Product/ProductList", body);
    }
    // Parses each record's ShowData.Price, sent as a string, into a double in reply order, so sort
    // checks compare numbers rather than text, where "9.90" would follow "10.00"; std::stod throws
    // on a price that is not numeric.
    static std::vector<double> prices(const nlohmann::json& reply) {
        std::vector<double> values;
        for (auto& record : reply["Data"]) values.push_back(std::stod(record["ShowData"]["Price"].get<std::string>()));
        return values;
    }
};

TEST_F(ProductEndpointsTest, DemoCatalogueIsLargeEnoughToPageEveryList) {
    auto& catalogue = server->state().catalogue;
    EXPECT_GE(catalogue.goodsCount(), 400);
    int topClasses = 0;
    // Probes class ids 1 to 20 and skips those with no class list; at least eight must exist.
    for (std::int64_t id = 1; id <= 20; ++id) {
        auto top = catalogue.list(ListKind::Class, id);
        if (!top) continue;
        ++topClasses;
        // Every top class lists more than a page.
        GoodsQuery query;
        query.classId = id;
        // Asking for 11 and getting all 11 shows the class fills more than one page of ten.
        query.take = 11;
        EXPECT_EQ(catalogue.goods(query).size(), 11u) << top->title;
    }
    EXPECT_GE(topClasses, 8);
    ASSERT_TRUE(catalogue.document("home"));
}

TEST_F(ProductEndpointsTest, EveryPictureTheCatalogueNamesIsServed) {
    // Goods, description and class pictures, banners: each address is a file of the demo.
    std::set<std::string> addresses;
    // Walks every string nested anywhere in the parsed catalogue files and keeps those starting
    // with "/images/"; rfind at position 0 is a prefix test.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& value) {
        if (value.is_string()) {
            auto text = value.get<std::string>();
            if (text.rfind("/images/", 0) == 0) addresses.insert(text);
        } else if (value.is_structured()) {
            for (auto& element : value) collect(element);
        }
    };
    for (auto* name : {"classes.json", "brands.json", "goods.json", "albums.json", "home.json"}) {
        std::ifstream in(ServerOptions::demoDataDir() + "/catalogue/" + name);
        collect(nlohmann::json::parse(in));
    }
    EXPECT_GT(addresses.size(), 120u);
    // Each address is a path under the demo data folder, so it must name a regular file there.
    for (auto& address : addresses)
        EXPECT_TRUE(std::filesystem::is_regular_file(ServerOptions::demoDataDir() + address)) << address;
}

TEST_F(ProductEndpointsTest, GoodsRecordsCarryWhatATileShows) {
    auto reply = list({});
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    ASSERT_EQ(reply["Data"].size(), 10u);
    auto& record = reply["Data"][0];
    EXPECT_EQ(record["ActionData"]["ActionType"], 40);
    EXPECT_TRUE(record["ActionData"]["ProductID"].is_number_integer());
    // The image address must start with the server's image base followed by "goods/".
    EXPECT_EQ(record["ShowData"]["ImgUrl"].get<std::string>().rfind(server->imageBaseURL() + "goods/", 0), 0u)
        << record.dump();
    EXPECT_FALSE(record["ShowData"]["Title"].get<std::string>().empty());
}

TEST_F(ProductEndpointsTest, SortOrdersAndPaging) {
    auto ascending = prices(list({{"OrderBy", "price"}, {"OrderByDesc", "ASC"}, {"CateId", "1"}}));
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    auto descending = prices(list({{"OrderBy", "price"}, {"OrderByDesc", "DESC"}, {"CateId", "1"}}));
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    // The first of the descending list exceeding the first of the ascending one shows the class's
    // prices are not all equal, so both sort checks above test something.
    EXPECT_GT(descending.front(), ascending.front());

    auto first = list({{"OrderBy", "sellcount"}});
    auto second = list({{"OrderBy", "sellcount"}, {"Skip", 10}});
    std::set<std::string> ids;
    for (auto* page : {&first, &second})
        for (auto& record : (*page)["Data"]) ids.insert(record["ActionData"]["GoodsID"].get<std::string>());
    // Twenty distinct goods ids across Skip 0 and Skip 10 mean the sellcount order is stable
    // between requests and the pages do not overlap.
    EXPECT_EQ(ids.size(), 20u);  // two pages, no goods twice

    // The last page of a class is short: that ends the list (口红 holds 31 goods).
    auto tail = list({{"CateId", "20201"}, {"Skip", 30}});
    // With 31 goods, skipping 30 leaves one, which must be more than none and fewer than a page.
    EXPECT_LT(tail["Data"].size(), 10u);
    EXPECT_GT(tail["Data"].size(), 0u);
}

TEST_F(ProductEndpointsTest, FiltersByClassBrandAndKeyword) {
    auto byClass = list({{"CateId", "10101"}, {"Take", 50}});
    auto byBrand = list({{"Brand_Id", "3"}, {"Take", 50}});
    auto byWord = list({{"KeyWord", "奶粉"}, {"Take", 50}});
    // Every filter must match something, so the keyword check below is not passed by an empty
    // list.
    for (auto* reply : {&byClass, &byBrand, &byWord}) ASSERT_FALSE((*reply)["Data"].empty()) << reply->dump();
    for (auto& record : byWord["Data"])
        EXPECT_NE(record["ShowData"]["Title"].get<std::string>().find("奶粉"), std::string::npos) << record.dump();
    // A word found nowhere gives an empty page, not everything.
    EXPECT_TRUE(list({{"KeyWord", "%"}})["Data"].empty());
}

TEST_F(ProductEndpointsTest, CollectionListIsSignedUnderTheGoodsListPath) {
    nlohmann::json body = {{"PageNo", 1}, {"Num", 10}, {"OrderBy", "new"}, {"OrderByDesc", ""}, {"CollectionID", "1"}};
    // The body is signed under the goods list path but posted straight through web to the
    // collection path, since postJson signs under the path it posts to.
    auto sent = signedBody(body, "/Product/ProductList");
    auto reply = envelopeOf(web->Post("/Product/ProductCollectionList", sent.dump(), "application/json"));
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    EXPECT_EQ(reply["Data"].size(), 10u);
    // Signed under its own path, the shop refuses it.
    EXPECT_EQ(postJson("/Product/ProductCollectionList", body)["Code"], 401);
}

TEST_F(ProductEndpointsTest, RefusesUnusableInput) {
    // Each body changes one field from list's defaults: a page far above ten, a negative skip, a
    // class id that is not a number, and a sort key that is not a known one.
    for (auto body : {nlohmann::json{{"Take", 1000}}, nlohmann::json{{"Skip", -10}}, nlohmann::json{{"CateId", "1 OR 1"}},
                      nlohmann::json{{"OrderBy", "price; DROP TABLE goods"}}}) {
        EXPECT_EQ(list(body)["Code"], 400) << body.dump();
    }
    // The catalogue still holds its goods after the refused requests.
    EXPECT_GE(server->state().catalogue.goodsCount(), 400);
}

}  // namespace
}  // namespace testshop
