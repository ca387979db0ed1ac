#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

constexpr const char* kPaidOrder = "VL202612271481";     // 10001's, three lines open to review
constexpr const char* kUnpaidOrder = "VL202611031037";   // 10001's, awaiting payment
constexpr const char* kReviewedLineOrder = "VL202612191333";  // 10001's; goods 1588 is reviewed
constexpr const char* kOthersOrder = "VL202612032000";   // 10002's

class AfterSaleEndpoints : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        signIn(kDemoPhone, kDemoPassword);
    }
    static nlohmann::json pictures(const std::vector<std::string>& addresses) {
        nlohmann::json list = nlohmann::json::array();
        for (auto& address : addresses) list.push_back({{"ImgUrl", address}});
        return list;
    }
    nlohmann::json application(const std::string& orderNo) {
        return {{"CusNo", "10001"}, {"OrderNo", orderNo}, {"ActionType", "0"}, {"Num", "1"},
                {"OrderFee", "10.00"}, {"Qustion", "有破损"}, {"Imgs", nlohmann::json::array()}};
    }
    nlohmann::json review(const std::string& orderNo, const std::string& goods) {
        return {{"CusNo", "10001"}, {"OrderNo", orderNo}, {"ReviewText", "很好"}, {"Product_ID", goods},
                {"Imgs", nlohmann::json::array()}};
    }
};

TEST_F(AfterSaleEndpoints, AnApplicationIsTakenOnceForTheCustomersOwnPaidOrderWithinItsBounds) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        int code;
    };
    std::string uploaded = uploadPicture();
    const std::vector<Case> refused = {
        {"someone else's order", [](auto& b) { b["OrderNo"] = kOthersOrder; }, 513},
        {"an order not paid", [](auto& b) { b["OrderNo"] = kUnpaidOrder; }, 548},
        {"an unknown type", [](auto& b) { b["ActionType"] = "2"; }, 542},
        {"more goods than ordered", [](auto& b) { b["Num"] = "99"; }, 547},
        {"a count that is no number", [](auto& b) { b["Num"] = "两件"; }, 547},
        {"a refund beyond the order", [](auto& b) { b["OrderFee"] = "99999"; }, 547},
        {"a question too long", [](auto& b) { b["Qustion"] = std::string(501, 'a'); }, 543},
        {"ten pictures", [&](auto& b) { b["Imgs"] = pictures(std::vector<std::string>(10, uploaded)); }, 544},
        {"a picture of another host", [](auto& b) { b["Imgs"] = pictures({"http://example.com/a.jpg"}); }, 545},
        {"a picture record with more keys", [&](auto& b) { b["Imgs"] = nlohmann::json::array({{{"ImgUrl", uploaded}, {"x", 1}}}); }, 545},
        {"no picture list", [](auto& b) { b.erase("Imgs"); }, 400},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        auto body = application(kPaidOrder);
        c.change(body);
        auto reply = postJson("/Order/OrderAfterSale", body);
        EXPECT_EQ(reply["Code"], c.code) << reply.dump();
        EXPECT_FALSE(reply["Message"].get<std::string>().empty());
    }
    EXPECT_TRUE(server->state().afterSales.applications(kPaidOrder).empty());

    auto body = application(kPaidOrder);
    body["Imgs"] = pictures({uploaded, uploaded});
    auto reply = postJson("/Order/OrderAfterSale", body);
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto stored = server->state().afterSales.applications(kPaidOrder);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].cusNo, kDemoCusNo);
    EXPECT_EQ(stored[0].pictures.size(), 2u);
    EXPECT_EQ(server->webBaseURL() + stored[0].pictures[0].substr(1), uploaded);

    auto again = postJson("/Order/OrderAfterSale", application(kPaidOrder));
    EXPECT_EQ(again["Code"], 540) << again.dump();
    EXPECT_EQ(again["Message"], "该订单已申请过售后");
}

TEST_F(AfterSaleEndpoints, AReviewClosesItsLineAndIsListedFirstAmongTheGoodsReviews) {
    std::string uploaded = uploadPicture();
    struct Case {
        const char* what;
        nlohmann::json body;
        int code;
    };
    auto withText = [&](std::string text) {
        auto body = review(kPaidOrder, "1450");
        body["ReviewText"] = std::move(text);
        return body;
    };
    auto withPictures = [&](int count) {
        auto body = review(kPaidOrder, "1450");
        body["Imgs"] = pictures(std::vector<std::string>(std::size_t(count), uploaded));
        return body;
    };
    const std::vector<Case> refused = {
        {"goods not in the order", review(kPaidOrder, "1001"), 549},
        {"someone else's order", review(kOthersOrder, "1005"), 513},
        {"no text", withText("  "), 546},
        {"a text too long", withText(std::string(501, 'a')), 543},
        {"four pictures", withPictures(4), 544},
        {"a line reviewed already", review(kReviewedLineOrder, "1588"), 541},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        auto reply = postJson("/Product/ProductReviewSubmit", c.body);
        EXPECT_EQ(reply["Code"], c.code) << reply.dump();
    }

    auto reply = postJson("/Product/ProductReviewSubmit", withPictures(3));
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto orders = server->state().orders.find(kPaidOrder);
    ASSERT_TRUE(orders);
    EXPECT_FALSE(orders->lines[0].canReview);
    EXPECT_TRUE(orders->lines[1].canReview);

    auto list = postForm("/Product/ProductReviewList", {{"Product_ID", "1450"}, {"CusNo", "0"}, {"PageNo", "1"}, {"Num", "10"}});
    ASSERT_EQ(list["Code"], 200) << list.dump();
    ASSERT_FALSE(list["Data"].empty());
    EXPECT_EQ(list["Data"][0]["ReviewText"], "很好");
    EXPECT_EQ(list["Data"][0]["Imgs"], pictures({uploaded, uploaded, uploaded}));

    auto again = postJson("/Product/ProductReviewSubmit", review(kPaidOrder, "1450"));
    EXPECT_EQ(again["Code"], 541) << again.dump();
}

}  // namespace
}  // namespace testshop
