#include "Promotions/GroupBuy/VLGroupListModel.h"

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/UnicodeText.h"

namespace {
std::optional<std::string> optionalText(const Value& value) {
    Value text = asNSString(value);
    if (text.isAbsent()) return std::nullopt;
    return text.text();
}
}  // namespace

std::shared_ptr<VLGroupListModel> VLGroupListModel::modelGroupListDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    auto model = std::make_shared<VLGroupListModel>();
    model->modelGroupListDicFill(record);
    return model;
}

void VLGroupListModel::modelGroupListDicFill(const Value& record) {
    goodsName = optionalText(record["Name"]);
    needNum = optionalText(record["NeedNum"]);
    joinNum = optionalText(record["JoinNum"]);
    marketPrice = optionalText(record["MarketPrice"]);
    groupPrice = optionalText(record["GroupPrice"]);
    TStatus = asInt(record["TStatus"]);
    imgUrl = optionalText(record["ImgUrl"]);
    beginTime = optionalText(record["BeginTime"]);
    endTime = optionalText(record["EndTime"]);
    Seconds = static_cast<double>(asInteger(record["Seconds"]));
    product_ID = optionalText(record["Product_ID"]);
    groupID = optionalText(record["GroupID"]);
}

std::optional<std::string> VLGroupListModel::beginHourAndMinute() const {
    // Counted in UTF-16 units, as the screens count text.
    if (!beginTime || utf16Length(*beginTime) < 17) return std::nullopt;
    auto from = utf8OffsetForUTF16Index(*beginTime, 11);
    return beginTime->substr(from, utf8OffsetForUTF16Index(*beginTime, 16) - from);
}
