// What the payment hand-over builds before anything is sent: the order request's fee and
// lines, WeChat Pay's signature, and Alipay's result text.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Order/VLProduct.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "Promotions/Coupon/VLDiscountModel.h"

namespace {

// With withGoods false, the line has a count but no goods or color; such lines show that a line
// without goods is left out.
std::shared_ptr<VLProduct> line(const std::string& price, std::int64_t num, bool withGoods = true) {
    auto product = std::make_shared<VLProduct>();
    product->num = num;
    if (!withGoods) return product;
    product->goods = std::make_shared<VLShopping>();
    product->goods->present = price;
    product->goods->product_ID = "1001";
    product->color = std::make_shared<VLDetailsColorModel>();
    return product;
}

// A null number and an empty number are built apart because the fee cases treat them differently.
std::shared_ptr<VLDiscountModel> coupon(std::optional<std::string> number, const std::string& price) {
    auto model = std::make_shared<VLDiscountModel>();
    model->TicketNo = std::move(number);
    model->price = price;
    return model;
}

TEST(HandOver, TheOrderFeeIsTheWholeUnitsOfEachLineLessTheCoupon) {
    struct Case {
        const char* what;
        std::shared_ptr<VLDiscountModel> ticket;
        const char* fee;
        const char* ticketNo;
    } cases[] = {
        {"no coupon", nullptr, "29", ""},
        {"a coupon", coupon("T1", "10.00"), "19", "T1"},
        {"a coupon without a number is none", coupon(std::nullopt, "10.00"), "29", ""},
        {"an empty number still counts", coupon("", "10.00"), "19", ""},
        {"a coupon above the sum", coupon("T2", "50"), "-21", "T2"},
    };
    // 2 at 12.90 and 1 at 5.50 count 24 + 5; a line without goods is neither sent nor counted.
    std::vector<std::shared_ptr<VLProduct>> lines{line("12.90", 2), line("5.50", 1), line("", 3, false)};
    for (auto& c : cases) {
        auto sent = VLAliPayUtil::orderRequest(nullptr, lines, 7, c.ticket);
        ASSERT_TRUE(sent) << c.what;
        const Value& request = *sent;
        // Each line counts whole units only: 12.90 counts as 12, so 2×12 + 5 = 29, less 10 for a
        // coupon gives 19, and less 50 gives −21.
        EXPECT_EQ(request["OrderFee"].text(), c.fee) << c.what;
        // A coupon without a number sends an empty number and takes nothing off; an empty number
        // still takes off its price.
        EXPECT_EQ(request["TiketNo"].text(), c.ticketNo) << c.what;
        // Only the two lines with goods are sent.
        EXPECT_EQ(request["OrderDetail"].count(), 2u) << c.what;
        EXPECT_EQ(request["PayMode"].text(), "位置") << c.what;
    }
}

// orderFee returns nothing when a fee cannot be held in 64 bits, and orderRequest then builds no
// request.
TEST(HandOver, AFeeBeyond32BitsIsCountedAndOneBeyond64BitsIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<VLProduct>> lines;
        std::shared_ptr<VLDiscountModel> ticket;
        std::optional<std::int64_t> fee;  // nothing: refused, no request
    } cases[] = {
        {"a price beyond 32 bits", {line("3000000000.50", 1)}, nullptr, 3000000000},
        {"a sum beyond 32 bits", {line("2147483647", 2), line("1", 3)}, coupon("T1", "2"), 4294967295},
        {"the largest fee", {line("9223372036854775807", 1)}, nullptr, INT64_MAX},
        {"a coupon below the smallest", {line("-9223372036854775807", 1)}, coupon("T1", "2"), std::nullopt},
        {"a price beyond 64 bits", {line("99999999999999999999", 1)}, nullptr, std::nullopt},
        {"a line beyond 64 bits", {line("4611686018427387904", 2)}, nullptr, std::nullopt},
        {"a sum beyond 64 bits", {line("9223372036854775807", 1), line("1", 1)}, nullptr, std::nullopt},
        {"a coupon beyond 64 bits", {line("10", 1)}, coupon("T1", "99999999999999999999"), std::nullopt},
        {"no number counts 0", {line("免费", 4), line("  7", 1)}, nullptr, 7},
    };
    for (auto& c : cases) {
        // The fee and the request agree: a request exists exactly when a fee does, and it carries
        // that fee as text.
        EXPECT_EQ(VLAliPayUtil::orderFee(c.lines, c.ticket), c.fee) << c.what;
        auto request = VLAliPayUtil::orderRequest(nullptr, c.lines, 7, c.ticket);
        ASSERT_EQ(request.has_value(), c.fee.has_value()) << c.what;
        if (request) {
            EXPECT_EQ((*request)["OrderFee"].text(), std::to_string(*c.fee)) << c.what;
        }
    }
}

// Sign, key and empty values are dropped, the rest are joined in key order as name=value with &,
// and the merchant key is appended as key=.
TEST(HandOver, WeChatPaySignatureLeavesOutEmptyValuesAndSignAndKey) {
    std::map<std::string, std::string> fields{{"appid", "wx1"}, {"noncestr", "N"}, {"package", "Sign=WXPay"},
                                              {"partnerid", "P"}, {"prepayid", "X"}, {"timestamp", "1"},
                                              {"sign", "old"}, {"key", "k"}, {"empty", ""}};
    EXPECT_EQ(VLAliPayUtil::createMd5Sign(fields, "MERCHANT"),
              VLAliPayUtil::md5("appid=wx1&noncestr=N&package=Sign=WXPay&partnerid=P&prepayid=X&timestamp=1&key=MERCHANT"));
    // Digit runs compare as numbers.
    EXPECT_EQ(VLAliPayUtil::createMd5Sign({{"a10", "x"}, {"a9", "y"}}, "K"), VLAliPayUtil::md5("a9=y&a10=x&key=K"));
    // The digest is uppercase hex; this is the well-known MD5 of "abc".
    EXPECT_EQ(VLAliPayUtil::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

// The result text is split on & into name and quoted value. The sign pair, whose value holds "==",
// is lost, and an empty result gives an empty dictionary.
TEST(HandOver, AlipayResultTextLosesPairsWithMoreThanOneEqualsSign) {
    Value result = Value::dictionary(
        {{"result", Value(R"(partner="1"&out_trade_no="VL1"&sign="YWJj=="&success="true")")}});
    Value fields = VLAliPayUtil::parseAlipayResult(result);
    EXPECT_EQ(fields["out_trade_no"].text(), "VL1");
    EXPECT_EQ(fields["success"].text(), "true");
    EXPECT_TRUE(fields["sign"].isAbsent());
    EXPECT_EQ(VLAliPayUtil::parseAlipayResult(Value::dictionary({{"result", Value("")}})).count(), 0u);
}

}  // namespace
