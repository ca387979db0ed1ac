/*
 * Maps one cart list record into a new goods line with new colour and goods models that hold only
 * the record's fields.
 */
#include "Orders/Order/VLProduct.h"
#include "AppCore/Network/VLReplyText.h"

#include "AppCore/Base/VLValueText.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::shared_ptr<VLProduct> VLProduct::modelShopListDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    auto line = std::make_shared<VLProduct>();
    line->orderNo = valueText(record["OrderNo"]);
    // The cart record's state key is OrderCase and its count is Num, unlike an order line's
    // OrderCate and OrderNum.
    line->orderState = asInteger(record["OrderCase"]);
    line->color = std::make_shared<VLDetailsColorModel>();
    line->color->color_Nm = valueText(record["Color_Nm"]);
    line->color->color_ID = valueText(record["Color_id"]);
    line->color->style_Nm = valueText(record["Style_Nm"]);
    line->color->style_ID = valueText(record["Style_id"]);
    line->num = asInteger(record["Num"]);
    line->goods = std::make_shared<VLShopping>();
    line->goods->urlImage = valueText(record["ImgUrl"]);
    line->goods->limit = valueText(record["Limit"]);
    // MarketPrice fills the original price and Price the present one.
    line->goods->original = replyNumberText(record["MarketPrice"]);
    line->goods->name = valueText(record["Name"]);
    line->goods->present = replyNumberText(record["Price"]);
    line->goods->product_ID = valueText(record["Product_ID"]);
    return line;
}
