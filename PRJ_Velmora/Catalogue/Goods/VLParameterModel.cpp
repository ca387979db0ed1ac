/*
 * Builds parameter rows from reply dictionaries and sizes each value for display.
 */
#include "Catalogue/Goods/VLParameterModel.h"

#include "Catalogue/Goods/VLGoodsText.h"

std::shared_ptr<VLParameterModel> VLParameterModel::modelParameterDic(const Value& row) {
    if (!row.isDictionary()) return nullptr;
    auto model = std::make_shared<VLParameterModel>();
    model->fillParameterDic(row);
    return model;
}

void VLParameterModel::fillParameterDic(const Value& row) {
    name = vlgoods::optionalText(row["Name"]);
    value = vlgoods::optionalText(row["Value"]);
    // On a 375-point screen the value wraps at 240 points, and the 15 pads the row, so a missing
    // value still gives 15.
    valueHeight = vlgoods::textHeight(value, 14, vlgoods::screenWidth() - 135) + 15;
}
