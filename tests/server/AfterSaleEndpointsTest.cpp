/*
 * Tests the after-sale and review endpoints against demo orders looked up in SetUp. It checks
 * which applications are taken and how a refund is capped by what was paid for the line after the
 * coupon and earlier refunds. It also checks that a review closes its line, and that applications
 * in an earlier database layout survive opening. Helpers build application and review bodies.
 * addPaidOrder writes orders straight into server state, and finishApplications calls a test-only
 * endpoint that marks an order's applications as dealt with, which reopens its lines. Results are
 * checked both in replies and in server->state().
 */
#include <sqlite3.h>

#include "EarlierShopFile.h"
#include "ShopServerFixture.h"
#include "ShopState.h"
#include "tests/support/DemoOrders.h"

namespace testshop {
namespace {

class AfterSaleEndpoints : public ShopServerFixture {
protected:
    std::string paidOrder;          // 10001's, three lines open to review
    std::string unpaidOrder;        // 10001's, awaiting payment
    std::string reviewedLineOrder;  // 10001's; goods 1588 is reviewed
    std::string othersOrder;        // 10002's

    void SetUp() override {
        ShopServerFixture::SetUp();
        signIn(kDemoPhone, kDemoPassword);
        // The order numbers are read from the running server's state rather than written into the
        // test.
        paidOrder = demoOrderNo(server->state(), kDemoCusNo, "1481");
        unpaidOrder = demoOrderNo(server->state(), kDemoCusNo, "1037");
        reviewedLineOrder = demoOrderNo(server->state(), kDemoCusNo, "1333");
        othersOrder = demoOrderNo(server->state(), kOtherCusNo, "2000");
    }
    // Each picture is an object holding only ImgUrl; the first test shows a record with more keys
    // refused with 545.
    static nlohmann::json pictures(const std::vector<std::string>& addresses) {
        nlohmann::json list = nlohmann::json::array();
        for (auto& address : addresses) list.push_back({{"ImgUrl", address}});
        return list;
    }
    // For the line of goods 1450 (one bought at 571.90) unless told another.
    nlohmann::json application(const std::string& orderNo, const std::string& goods = "1450",
                               const std::string& color = "1", const std::string& style = "2") {
        return {{"CusNo", "10001"}, {"OrderNo", orderNo}, {"Product_ID", goods}, {"Color_id", color},
                {"Style_id", style}, {"ActionType", "0"}, {"Num", "1"}, {"OrderFee", "10.00"},
                {"Qustion", "有破损"}, {"Imgs", nlohmann::json::array()}};
    }
    // A text and no pictures: a body accepted as it stands when the line is open to review.
    nlohmann::json review(const std::string& orderNo, const std::string& goods) {
        return {{"CusNo", "10001"}, {"OrderNo", orderNo}, {"ReviewText", "很好"}, {"Product_ID", goods},
                {"Imgs", nlohmann::json::array()}};
    }
    // A paid order of the demo customer, lines of goods 1450, 1451, ... at those prices, one
    // each, bought with a coupon of that much off.
    std::string addPaidOrder(const std::vector<std::string>& prices, const std::string& coupon) {
        OrderRecord order;
        // ordersAdded makes each order of a test distinct, ending in 1000, 1001 and so on.
        order.orderNo = "VL20270101" + std::to_string(1000 + ordersAdded++);
        order.cusNo = kDemoCusNo;
        // Orders must be paid to take applications; the unpaid demo order is refused with 548.
        order.state = OrderPaid;
        order.createTime = "2027-01-01 08:00:00";
        order.ticketFee = coupon;
        for (std::size_t i = 0; i < prices.size(); ++i) {
            OrderLine line;
            line.productId = std::to_string(1450 + i);
            line.name = "商品" + std::to_string(i);
            line.colorId = "1";
            line.styleId = "1";
            line.count = 1;
            // Price and oldPrice are equal, so only the coupon lowers what was paid.
            line.price = line.oldPrice = prices[i];
            order.lines.push_back(line);
        }
        // The result of add is checked so that a refused insert fails the test instead of leaving
        // later requests to miss the order.
        EXPECT_TRUE(server->state().orders.add(order));
        return order.orderNo;
    }
    int ordersAdded = 0;
    nlohmann::json refund(const std::string& orderNo, const std::string& goods, const std::string& fee) {
        // Colour and style 1 match the lines addPaidOrder builds, not application's default style
        // 2.
        auto body = application(orderNo, goods, "1", "1");
        body["OrderFee"] = fee;
        return postJson("/Order/OrderAfterSale", body);
    }
    void finishApplications(const std::string& orderNo) {
        // An ASSERT here only returns from this helper; the caller goes on, with the failure
        // recorded.
        auto reply = envelopeOf(web->Post("/_test/aftersale/finish", httplib::Params{{"OrderNo", orderNo}}));
        ASSERT_EQ(reply["Code"], 200) << reply.dump();
    }
};

TEST_F(AfterSaleEndpoints, AnApplicationIsTakenForALineOfTheCustomersOwnPaidOrderWithinItsBounds) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        int code;
    };
    std::string uploaded = uploadPicture();
    // Each case changes one field of a valid application. For example, 571.91 is one cent over the
    // line's 571.90, and "-1" is refused with the same 547.
    const std::vector<Case> refused = {
        {"someone else's order", [this](auto& b) { b["OrderNo"] = othersOrder; }, 513},
        {"an order not paid", [this](auto& b) { b["OrderNo"] = unpaidOrder; }, 548},
        {"an unknown type", [](auto& b) { b["ActionType"] = "2"; }, 542},
        {"no line named", [](auto& b) { b.erase("Product_ID"); }, 400},
        {"goods not in the order", [](auto& b) { b["Product_ID"] = "1001"; }, 549},
        {"a colour of the goods not ordered", [](auto& b) { b["Color_id"] = "2"; }, 549},
        {"more goods than the line's", [](auto& b) { b["Num"] = "2"; }, 547},
        {"no goods", [](auto& b) { b["Num"] = "0"; }, 547},
        {"a count that is no number", [](auto& b) { b["Num"] = "两件"; }, 547},
        {"a refund beyond what the line cost", [](auto& b) { b["OrderFee"] = "571.91"; }, 547},
        {"a refund that is no amount", [](auto& b) { b["OrderFee"] = "-1"; }, 547},
        {"a question too long", [](auto& b) { b["Qustion"] = std::string(501, 'a'); }, 543},
        {"ten pictures", [&](auto& b) { b["Imgs"] = pictures(std::vector<std::string>(10, uploaded)); }, 544},
        {"a picture of another host", [](auto& b) { b["Imgs"] = pictures({"http://example.com/a.jpg"}); }, 545},
        {"a picture record with more keys", [&](auto& b) { b["Imgs"] = nlohmann::json::array({{{"ImgUrl", uploaded}, {"x", 1}}}); }, 545},
        {"no picture list", [](auto& b) { b.erase("Imgs"); }, 400},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        auto body = application(paidOrder);
        c.change(body);
        auto reply = postJson("/Order/OrderAfterSale", body);
        EXPECT_EQ(reply["Code"], c.code) << reply.dump();
        EXPECT_FALSE(reply["Message"].get<std::string>().empty());
    }
    // No refused case stored anything for the order.
    EXPECT_TRUE(server->state().afterSales.applications(paidOrder).empty());

    auto body = application(paidOrder);
    // A refund of exactly the line's price is accepted.
    body["OrderFee"] = "571.90";
    body["Imgs"] = pictures({uploaded, uploaded});
    auto reply = postJson("/Order/OrderAfterSale", body);
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto stored = server->state().afterSales.applications(paidOrder);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].cusNo, kDemoCusNo);
    EXPECT_EQ(stored[0].productId, "1450");
    EXPECT_EQ(stored[0].pictures.size(), 2u);
    // The stored picture is a path relative to the server. Dropping its first character and
    // appending the rest to webBaseURL gives back the uploaded address.
    EXPECT_EQ(server->webBaseURL() + stored[0].pictures[0].substr(1), uploaded);

    // The same line again is refused while the shop deals with the first; the order's
    // other lines may still be returned, each once.
    auto again = postJson("/Order/OrderAfterSale", application(paidOrder));
    EXPECT_EQ(again["Code"], 540) << again.dump();
    EXPECT_EQ(again["Message"], "该商品的售后申请正在处理中");
    auto shirts = application(paidOrder, "1179", "2", "4");
    shirts["Num"] = "3";
    // Three pieces for 2145.00, which is 715.00 each.
    shirts["OrderFee"] = "2145.00";
    auto second = postJson("/Order/OrderAfterSale", shirts);
    EXPECT_EQ(second["Code"], 200) << second.dump();
    EXPECT_EQ(postJson("/Order/OrderAfterSale", shirts)["Code"], 540);
    EXPECT_EQ(postJson("/Order/OrderAfterSale", application(paidOrder, "1574", "3", "1"))["Code"], 200);
    // One open application per line: 1450, 1179 and 1574.
    EXPECT_EQ(server->state().afterSales.applications(paidOrder).size(), 3u);
}

TEST_F(AfterSaleEndpoints, ARefundIsBoundByWhatWasPaidForTheLineAfterTheCouponLessEarlierRefunds) {
    // A goods of 333.80 bought with 10.00 off: 323.80 was paid.
    auto single = addPaidOrder({"333.80"}, "10.00");
    // The full 333.80 is refused because only 323.80 was paid after the coupon.
    EXPECT_EQ(refund(single, "1450", "333.80")["Code"], 547);
    auto beyond = refund(single, "1450", "323.81");
    EXPECT_EQ(beyond["Code"], 547);
    EXPECT_EQ(beyond["Message"], "退款金额不能超过323.80元");

    // Three lines of 100.00 with 0.01 off: 299.99 paid, the odd cents to the first lines.
    auto three = addPaidOrder({"100.00", "100.00", "100.00"}, "0.01");
    // With 299.99 paid as 100.00, 100.00 and 99.99, the cent off falls on the last line, 1452,
    // whose cap is 99.99.
    EXPECT_EQ(refund(three, "1452", "100.00")["Code"], 547);
    EXPECT_EQ(refund(three, "1452", "99.99")["Code"], 200);
    EXPECT_EQ(refund(three, "1450", "100.00")["Code"], 200);
    EXPECT_EQ(refund(three, "1451", "100.00")["Code"], 200);

    // Once the shop has dealt with an application the line may be applied for again, for
    // what is left of what was paid for it.
    EXPECT_EQ(refund(single, "1450", "60.00")["Code"], 200);
    finishApplications(single);
    auto rest = refund(single, "1450", "263.81");
    EXPECT_EQ(rest["Code"], 547);
    EXPECT_EQ(rest["Message"], "退款金额不能超过263.80元");
    EXPECT_EQ(refund(single, "1450", "263.80")["Code"], 200);
    // An empty fee is answered 540 while 263.80 is still open: the open application is met before
    // any amount.
    EXPECT_EQ(refund(single, "1450", "")["Code"], 540);  // the last is open again
    finishApplications(single);
    // With 263.80 finished nothing is left, so even 0.01 is refused, while an empty fee still goes
    // through.
    EXPECT_EQ(refund(single, "1450", "0.01")["Code"], 547);
    EXPECT_EQ(refund(single, "1450", "")["Code"], 200);  // one that asks no money
    auto stored = server->state().afterSales.applications(single);
    ASSERT_EQ(stored.size(), 3u);
    // finishedAt is set on the two finished applications and unset on the open one.
    EXPECT_TRUE(stored[0].finishedAt && stored[1].finishedAt);
    EXPECT_FALSE(stored[2].finishedAt);
}

TEST_F(AfterSaleEndpoints, AReviewClosesItsLineAndIsListedFirstAmongTheGoodsReviews) {
    std::string uploaded = uploadPicture();
    struct Case {
        const char* what;
        nlohmann::json body;
        int code;
    };
    auto withText = [&](std::string text) {
        auto body = review(paidOrder, "1450");
        body["ReviewText"] = std::move(text);
        return body;
    };
    auto withPictures = [&](int count) {
        auto body = review(paidOrder, "1450");
        body["Imgs"] = pictures(std::vector<std::string>(std::size_t(count), uploaded));
        return body;
    };
    // Four pictures are refused while three are accepted below, so the cap is three.
    const std::vector<Case> refused = {
        {"goods not in the order", review(paidOrder, "1001"), 549},
        {"someone else's order", review(othersOrder, "1005"), 513},
        {"no text", withText("  "), 546},
        {"a text too long", withText(std::string(501, 'a')), 543},
        {"four pictures", withPictures(4), 544},
        {"a line reviewed already", review(reviewedLineOrder, "1588"), 541},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        auto reply = postJson("/Product/ProductReviewSubmit", c.body);
        EXPECT_EQ(reply["Code"], c.code) << reply.dump();
    }

    auto reply = postJson("/Product/ProductReviewSubmit", withPictures(3));
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto orders = server->state().orders.find(paidOrder);
    ASSERT_TRUE(orders);
    // Only the reviewed line closes; the order's next line stays open to review.
    EXPECT_FALSE(orders->lines[0].canReview);
    EXPECT_TRUE(orders->lines[1].canReview);

    // This is a form post; the new review must come first for goods 1450, with its three pictures.
    auto list = postForm("/Product/ProductReviewList", {{"Product_ID", "1450"}, {"CusNo", "0"}, {"PageNo", "1"}, {"Num", "10"}});
    ASSERT_EQ(list["Code"], 200) << list.dump();
    ASSERT_FALSE(list["Data"].empty());
    EXPECT_EQ(list["Data"][0]["ReviewText"], "很好");
    EXPECT_EQ(list["Data"][0]["Imgs"], pictures({uploaded, uploaded, uploaded}));

    // A second review of the same line gets 541, like the demo line that was reviewed already.
    auto again = postJson("/Product/ProductReviewSubmit", review(paidOrder, "1450"));
    EXPECT_EQ(again["Code"], 541) << again.dump();
}

// A shop file from before applications named a line keeps its applications.
TEST(AfterSaleStoreFile, ApplicationsOfAnEarlierFileAreKept) {
    auto options = optionsInFreshFolder("earlier-after-sales");
    std::string paidOrder;
    {  // a shop file with the demo orders
        // The scope ends before sqlite opens the file, so this first server has let go of the
        // database.
        TestShopServer first(options);
        paidOrder = demoOrderNo(first.state(), 10001, "1481");
    }

    // Its applications as they were kept when the shop took one an order.
    sqlite3* earlier = nullptr;
    ASSERT_EQ(sqlite3_open(options.databasePath.c_str(), &earlier), SQLITE_OK);
    // Swaps the current applications table for an older one keyed by order_no alone, holding one
    // row.
    const std::string earlierSchema = R"SQL(
        DROP TABLE after_sale_applications;
        CREATE TABLE after_sales (order_no TEXT PRIMARY KEY REFERENCES orders(order_no), cus_no INTEGER NOT NULL,
            action_type TEXT NOT NULL, num TEXT NOT NULL, order_fee TEXT NOT NULL, question TEXT NOT NULL,
            imgs TEXT NOT NULL, created_at INTEGER NOT NULL);
        INSERT INTO after_sales VALUES (')SQL" + paidOrder + R"SQL(', 10001, '1', '1', '', '换个颜色', '[]', 1700000000);
    )SQL";
    // sqlite3_errmsg adds the reason to a failed exec.
    EXPECT_EQ(sqlite3_exec(earlier, earlierSchema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(earlier);
    sqlite3_close(earlier);

    // A server opened on the same file must carry the older row over, with its question and
    // creation time intact.
    TestShopServer shop(options);
    auto kept = shop.state().afterSales.applications(paidOrder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].question, "换个颜色");
    EXPECT_EQ(kept[0].createdAt, 1700000000);
}

}  // namespace
}  // namespace testshop
