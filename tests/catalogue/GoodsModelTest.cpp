// The goods model and its companions: lenient reads of goods records and detail replies,
// the discount rule, and the heights that size rows, measured as labels lay text out.

#include <gtest/gtest.h>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLParameterModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Goods/VLWebImageModel.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "QXServices/Categories/NSObject/NSObject+Property.h"
#include "foundation/JSON.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

namespace {

// This decodes JSON text into the library's Value for the cases below.
Value json(const char* text) { return JSONSerialization::decode(text); }

TEST(GoodsModel, NewGoodsAndTheDiscountRule) {
    VLShopping goods;
    // A new goods is expected to have haveitems "0", an empty name, no discount, and an empty but
    // mutable picture list.
    EXPECT_EQ(goods.haveitems, "0");
    EXPECT_EQ(goods.name, "");
    EXPECT_FALSE(goods.discount);
    EXPECT_EQ(goods.urlImageArray.count(), 0u);
    EXPECT_TRUE(goods.urlImageArray.isMutable());
    struct Case {
        std::optional<std::string> given;
        std::optional<std::string> stored;
    };
    // The cases expect the number before 折 to be cut to a whole number and capped at 10: 7.5折
    // gives 7, 8.5折 gives 8, 15折 gives 10. Text without 折 is kept whole, no value or a bare 折
    // gives 0, and -3折 stays -3.
    for (auto c : {Case{"7.5折", "7"}, Case{"10折", "10"}, Case{"15折", "10"}, Case{"满100减10", "满100减10"},
                   Case{std::nullopt, "0"}, Case{"折", "0"}, Case{"-3折", "-3"}, Case{"8.5折", "8"}}) {
        goods.setDiscount(c.given);
        EXPECT_EQ(goods.discount, c.stored) << c.given.value_or("(none)");
    }
}

TEST(GoodsModel, ListRecordsReadLeniently) {
    // The record goes through modelFromDic with ActionType 40 and must come back as a VLShopping.
    auto goods = std::dynamic_pointer_cast<VLShopping>(VLCellFinder::modelFromDic(json(
        R"({"ActionData":{"ActionType":40,"GoodsID":7,"ProductID":1234},
            "ShowData":{"Title":null,"Price":12.5,"MarketPrice":"20","Discount":"12折","HaveParam":0}})")));
    ASSERT_TRUE(goods);
    // Numeric ids come back as text, a null Title as an empty name, and Price 12.5 as "12.5"; 12折
    // is capped at 10.
    EXPECT_EQ(goods->goodId, "7");
    EXPECT_EQ(goods->product_ID, "1234");
    EXPECT_EQ(goods->name, "");
    EXPECT_EQ(goods->present, "12.5");
    EXPECT_EQ(goods->discount, "10");
    EXPECT_TRUE(goods->haveParam);  // the key alone marks it
    EXPECT_FALSE(goods->urlImage);

    // With no ShowData at all, the discount still defaults to "0" and product_ID stays unset.
    auto bare = std::dynamic_pointer_cast<VLShopping>(VLCellFinder::modelFromDic(json(R"({"ActionData":{"ActionType":40}})")));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->discount, "0");
    EXPECT_FALSE(bare->haveParam);
    EXPECT_FALSE(bare->product_ID);

    // Type 60 gives a VLWebUrlModel: a null Url becomes empty text, while the title stays unset.
    auto page = std::dynamic_pointer_cast<VLWebUrlModel>(
        VLCellFinder::modelFromDic(json(R"({"ActionData":{"ActionType":60,"Url":null}})")));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->webUrl, "");
    EXPECT_FALSE(page->titleStr);
}

TEST(GoodsModel, DetailReplyFillsTheGoodsAndKeepsItsIds) {
    // The screen width feeds the height fields filled while reading, so it is fixed first.
    VLScreen::share().setWidth(375);
    auto goods = std::make_shared<VLShopping>();
    // product_ID and limit are set before the reply, which carries neither, so the later checks
    // show that modelGoodDic keeps them.
    goods->product_ID = "1001";
    goods->urlImage = "list.jpg";
    goods->limit = "5";
    goods->modelGoodDic(json(R"({"Code":200,"Data":{"Name":"羊绒围巾","Price":"199.00","MarketPrice":399,
        "Discount":"5折","Imgs":[{"Url":"a.jpg"},{"Url":"b.jpg"}],"HaveParam":false,"ProductGift":{"Name":"x"},
        "Points":199,"Postage":"全场包邮","SellCount":"12","Haveitems":"1","Havegift":"1","HaveTicket":true,"FavCount":3}})"));
    EXPECT_EQ(goods->name, "羊绒围巾");
    EXPECT_EQ(goods->original, "399");
    EXPECT_EQ(goods->discount, "5");
    EXPECT_EQ(goods->urlImageArray.count(), 2u);
    EXPECT_EQ(goods->urlImage, "list.jpg");  // an array leaves the list picture
    EXPECT_TRUE(goods->shopModel.isArray());
    EXPECT_FALSE(goods->haveParam);           // the detail reader takes the value
    EXPECT_EQ(goods->productGift.count(), 1u);  // a single gift reads as a list of one
    EXPECT_TRUE(goods->havegift);
    EXPECT_TRUE(goods->haveTicket);
    EXPECT_EQ(goods->points, "199");
    EXPECT_EQ(goods->favCount, "3");
    EXPECT_EQ(goods->product_ID, "1001");
    EXPECT_EQ(goods->limit, "5");

    // The same object reads a second reply. Imgs given as text replaces urlImage, and the fields
    // this reply lacks are expected to reset: discount back to "0", points and havegift cleared,
    // nameHeight zero.
    goods->modelGoodDic(json(R"({"Code":200,"Data":{"Imgs":"one.jpg"}})"));
    EXPECT_EQ(goods->urlImage, "one.jpg");
    EXPECT_EQ(goods->urlImageArray.count(), 2u);  // a text leaves the picture list
    EXPECT_EQ(goods->discount, "0");
    EXPECT_FALSE(goods->points);
    EXPECT_FALSE(goods->havegift);
    EXPECT_EQ(goods->nameHeight, 0);

    // A reply that is not an object gives no goods, while an object with Code 500 still gives
    // goods.
    EXPECT_FALSE(VLShopping::goodsFromDetailReply(json("[1]")));
    EXPECT_TRUE(VLShopping::goodsFromDetailReply(json(R"({"Code":500})")));
}

TEST(GoodsModel, HeightsAreWhatLabelsOfThatWidthShow) {
    const std::string name = "澄美 限定保湿面霜（官方正品 假一赔十）滋润不油腻，秋冬换季必备，敏感肌可用";
    const std::string postage = "新疆、西藏、青海、内蒙古等偏远地区不包邮，其他地区全场包邮，一般3至5个工作日送达";
    // Both widths are tried because every height depends on the width set through VLScreen.
    for (float width : {320.0f, 375.0f}) {
        SCOPED_TRACE(width);
        VLScreen::share().setWidth(width);
        auto goods = VLShopping::goodsFromDetailReply(
            Value::dictionary({{"Data", Value::dictionary({{"Name", Value(name)}, {"Postage", Value(postage)}})}}));
        ASSERT_TRUE(goods);
        // A label of the measured width, as many lines as needed, shows exactly that height.
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, width - 30, 0));
        label->setFont(UIFont::systemFontOfSize(15));
        label->setNumberOfLines(0);
        label->setText(name);
        auto fitted = label->sizeThatFits(CGSizeMake(width - 30, 10000));
        EXPECT_NEAR(goods->nameHeight, fitted.height, 1.0);
        EXPECT_GT(goods->nameHeight, 30);  // two lines at least
        EXPECT_GT(goods->postageHeight, 30);

        auto parameter = VLParameterModel::modelParameterDic(json(R"({"Name":"产地","Value":"中国"})"));
        ASSERT_TRUE(parameter);
        // A parameter's value height is the 14-point text height measured at the width minus 135,
        // plus 15; at width 375 the text is measured in 240 points.
        EXPECT_NEAR(parameter->valueHeight,
                    TextMeasure::height("中国", UIFont::systemFontOfSize(14), width - 135) + 15, 1e-9);
        auto picture = VLWebImageModel::modelWebImageDic(json(R"({"Content":"d.jpg","ImgWidth":750,"ImgHeight":1500,"Type":1})"));
        ASSERT_TRUE(picture);
        // A picture's height follows the screen width times ImgHeight / ImgWidth: 1500 / 750 at a
        // width of 375 gives 750.
        EXPECT_DOUBLE_EQ(picture->webImageHeight, width * 2);
    }
    // The width is restored because VLScreen is shared with the tests that run later.
    VLScreen::share().setWidth(375);
}

TEST(GoodsModel, CompanionsReadOnlyWhatTheyShould) {
    // Type 2 gives no picture, an array gives no parameter, and Type as the text "1" with ImgWidth
    // 0 gives a picture of height 0.
    EXPECT_FALSE(VLWebImageModel::modelWebImageDic(json(R"({"Type":2,"Content":"text"})")));
    EXPECT_FALSE(VLParameterModel::modelParameterDic(json("[]")));
    auto noWidth = VLWebImageModel::modelWebImageDic(json(R"({"Type":"1","ImgWidth":0,"ImgHeight":300})"));
    ASSERT_TRUE(noWidth);
    EXPECT_EQ(noWidth->webImageHeight, 0);

    // Style_id, with a lower-case id, fills style_ID.
    auto option = VLDetailsColorModel::modelShopListDic(json(R"({"Color_ID":"1","Color_Nm":"红","Style_id":2})"));
    EXPECT_FALSE(option->color_ID);  // the cart line's id ends in a lower-case "id"
    EXPECT_EQ(option->style_ID, "2");
    VLDetailsColorModel options;
    // Data given as a list fills colorArray; Data given as text leaves it absent rather than
    // empty.
    options.modelDetailsColorDic(json(R"({"Data":[{"Color_ID":"1"}]})"));
    EXPECT_EQ(options.colorArray.count(), 1u);
    options.modelDetailsColorDic(json(R"({"Data":"none"})"));
    EXPECT_TRUE(options.colorArray.isAbsent());
}

TEST(GoodsModel, DeclaresItsFieldsAsPropertiesInOrder) {
    // classPropertyList must return VLShopping's 23 property names in the order they are declared.
    auto keys = classPropertyList("VLShopping");
    ASSERT_EQ(keys.count(), 23u);
    EXPECT_EQ(keys[0].text(), "urlImage");
    EXPECT_EQ(keys[9].text(), "product_ID");
    EXPECT_EQ(keys[22].text(), "isSelected");
    VLShopping goods;
    goods.product_ID = "9";
    // propertyDictionary maps each property name to its current value, as text here.
    auto values = propertyDictionary(goods);
    EXPECT_EQ(values["product_ID"].text(), "9");
    EXPECT_FALSE(values.contains("goodId"));  // no value, no entry
}

}  // namespace
