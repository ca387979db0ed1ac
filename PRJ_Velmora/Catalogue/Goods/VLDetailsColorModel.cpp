/*
 * Reads colour and style options from server values: the goods page's whole option list from a
 * reply envelope, and a single cart line's option into a model of its own.
 */
#include "Catalogue/Goods/VLDetailsColorModel.h"

#include "Catalogue/Goods/VLGoodsText.h"

void VLDetailsColorModel::modelDetailsColorDic(const Value& envelope) {
    Value data = envelope["Data"];
    // When Data is not an array, any earlier list is replaced by a default Value rather than kept.
    colorArray = data.isArray() ? data.mutableCopy() : Value();
}

// Each key missing from the line leaves its field as nothing.
std::shared_ptr<VLDetailsColorModel> VLDetailsColorModel::modelShopListDic(const Value& line) {
    auto option = std::make_shared<VLDetailsColorModel>();
    option->color_Nm = vlgoods::optionalText(line["Color_Nm"]);
    option->color_ID = vlgoods::optionalText(line["Color_id"]);
    option->style_Nm = vlgoods::optionalText(line["Style_Nm"]);
    option->style_ID = vlgoods::optionalText(line["Style_id"]);
    return option;
}
