/*
 * Turns one dictionary from the points bill reply into a model, reading CreateTime, Point and Memo
 * as text through asNSString; a value that does not come out as text is stored as the empty text.
 */
#include "Promotions/Points/IntegralListModel.h"

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::shared_ptr<IntegralListModel> IntegralListModel::ModesDataWithDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    auto model = std::make_shared<IntegralListModel>();
    model->analizeModesDataWithDic(record);
    return model;
}

namespace {

// Null or missing gives the empty text.
std::string pointsTextOf(const Value& value) {
    Value text = asNSString(value);
    return text.isText() ? text.text() : std::string();
}

}  // namespace

void IntegralListModel::analizeModesDataWithDic(const Value& record) {
    goodsDate = pointsTextOf(record["CreateTime"]);
    points = pointsTextOf(record["Point"]);
    goodsName = pointsTextOf(record["Memo"]);
}
