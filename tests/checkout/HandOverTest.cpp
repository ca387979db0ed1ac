// What the payment hand-over builds before anything is sent: the order request's fee and
// lines, WeChat Pay's signature, and Alipay's result text.

#include <gtest/gtest.h>

#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Order/VLProduct.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "Promotions/Coupon/VLDiscountModel.h"

namespace {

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
        Value request = VLAliPayUtil::orderRequest(nullptr, lines, 7, c.ticket);
        EXPECT_EQ(request["OrderFee"].text(), c.fee) << c.what;
        EXPECT_EQ(request["TiketNo"].text(), c.ticketNo) << c.what;
        EXPECT_EQ(request["OrderDetail"].count(), 2u) << c.what;
        EXPECT_EQ(request["PayMode"].text(), "位置") << c.what;
    }
}

TEST(HandOver, WeChatPaySignatureLeavesOutEmptyValuesAndSignAndKey) {
    std::map<std::string, std::string> fields{{"appid", "wx1"}, {"noncestr", "N"}, {"package", "Sign=WXPay"},
                                              {"partnerid", "P"}, {"prepayid", "X"}, {"timestamp", "1"},
                                              {"sign", "old"}, {"key", "k"}, {"empty", ""}};
    EXPECT_EQ(VLAliPayUtil::createMd5Sign(fields, "MERCHANT"),
              VLAliPayUtil::md5("appid=wx1&noncestr=N&package=Sign=WXPay&partnerid=P&prepayid=X&timestamp=1&key=MERCHANT"));
    // Digit runs compare as numbers.
    EXPECT_EQ(VLAliPayUtil::createMd5Sign({{"a10", "x"}, {"a9", "y"}}, "K"), VLAliPayUtil::md5("a9=y&a10=x&key=K"));
    EXPECT_EQ(VLAliPayUtil::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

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
