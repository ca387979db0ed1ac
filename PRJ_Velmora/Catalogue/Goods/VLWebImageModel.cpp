#include "Catalogue/Goods/VLWebImageModel.h"

#include "Catalogue/Goods/VLGoodsText.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::shared_ptr<VLWebImageModel> VLWebImageModel::modelWebImageDic(const Value& item) {
    if (!item.isDictionary() || asInteger(item["Type"]) != 1) return nullptr;
    auto model = std::make_shared<VLWebImageModel>();
    model->fillWebImageDic(item);
    return model;
}

void VLWebImageModel::fillWebImageDic(const Value& item) {
    content = vlgoods::optionalText(item["Content"]);
    imgWidth = asFloat(item["ImgWidth"]);
    imgHeight = asFloat(item["ImgHeight"]);
    type = asInt(item["Type"]);
    // A picture the server gives no width for would divide by zero: it takes no height.
    webImageHeight = imgWidth > 0 ? imgHeight / imgWidth * vlgoods::screenWidth() : 0;
}
