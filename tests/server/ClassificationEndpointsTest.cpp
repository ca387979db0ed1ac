// The find-goods tab's classes with their tail classes, and a goods's description HTML.

#include "ShopServerFixture.h"

namespace testshop {
namespace {

// Tests ask the in-process shop's web listener for the class tree and for one goods's description,
// and check the JSON envelope of each reply. The fixture's get sends a GET on the web client and
// hands back the envelope, so each test reads its Code and Data fields directly.
class ClassificationEndpointsTest : public ShopServerFixture {
protected:
    nlohmann::json get(const std::string& path) { return envelopeOf(web->Get(path.c_str())); }
};

TEST_F(ClassificationEndpointsTest, ClassesListTheirTailClassesWithPicturesOnTheShop) {
    auto reply = get("/Class/More");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto& classes = reply["Data"];
    ASSERT_EQ(classes.size(), 10u);
    EXPECT_EQ(classes[0]["Name"], "母婴");
    std::vector<std::string> names;
    for (auto& tail : classes[0]["TailClasses"]) names.push_back(tail["Name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"婴儿奶粉", "成长奶粉", "纸尿裤", "拉拉裤", "奶瓶", "辅食"}));
    EXPECT_EQ(classes[0]["TailClasses"][0]["ID"], 10101);
    // Every top class needs at least two tail classes, and each picture address must begin with
    // the loopback web base, so a relative one fails.
    for (auto& top : classes) {
        EXPECT_GE(top["TailClasses"].size(), 2u) << top.dump();
        for (auto& tail : top["TailClasses"])
            EXPECT_EQ(tail["ImgUrl"].get<std::string>().rfind("http://127.0.0.1:", 0), 0u) << tail.dump();
    }
}

TEST_F(ClassificationEndpointsTest, DescriptionIsTheGoodsHtmlWithAbsolutePictures) {
    auto reply = get("/Product/ProductDesc?productid=1001");
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto html = reply["Data"].get<std::string>();
    EXPECT_NE(html.find("<p>贝恩嘉 家庭装婴儿配方奶粉</p>"), std::string::npos) << html;
    auto base = "src=\"http://127.0.0.1:" + std::to_string(server->webPort()) + "/images/goods/";
    EXPECT_NE(html.find(base), std::string::npos) << html;
    // Any src still starting with "/" would be a picture left relative.
    EXPECT_EQ(html.find("src=\"/"), std::string::npos) << html;

    struct Case {
        const char* query;
        int code;
    } refused[] = {{"", 400}, {"?productid=", 400}, {"?productid=abc", 400}, {"?productid=-3", 400},
                   {"?productid=999999", 440}, {"?productid=1001%3B%20DROP%20TABLE%20goods", 400}};
    // Missing, empty, non-numeric, negative and injected ids answer 400; a well-formed id with no
    // goods answers 440.
    for (auto& c : refused) EXPECT_EQ(get(std::string("/Product/ProductDesc") + c.query)["Code"], c.code) << c.query;
}

}  // namespace
}  // namespace testshop
