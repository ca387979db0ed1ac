#include "Orders/Order/VLProduct.h"

#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

namespace {
std::string text(const Value& value) { return asNSString(value).text(); }
}  // namespace

std::shared_ptr<VLProduct> VLProduct::modelShopListDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    auto line = std::make_shared<VLProduct>();
    line->orderNo = text(record["OrderNo"]);
    line->orderState = asInteger(record["OrderCase"]);
    line->color = std::make_shared<VLDetailsColorModel>();
    line->color->color_Nm = text(record["Color_Nm"]);
    line->color->color_ID = text(record["Color_id"]);
    line->color->style_Nm = text(record["Style_Nm"]);
    line->color->style_ID = text(record["Style_id"]);
    line->num = asInteger(record["Num"]);
    line->goods = std::make_shared<VLShopping>();
    line->goods->urlImage = text(record["ImgUrl"]);
    line->goods->limit = text(record["Limit"]);
    line->goods->original = text(record["MarketPrice"]);
    line->goods->name = text(record["Name"]);
    line->goods->present = text(record["Price"]);
    line->goods->product_ID = text(record["Product_ID"]);
    return line;
}
