/*
 * Turns one group-buy dictionary from a shop reply into a VLGroupListModel, and extracts the
 * opening hour and minute from its begin time. modelGroupListDic rejects anything but a dictionary
 * before creating a model, and modelGroupListDicFill overwrites every record field from the keys.
 */
#include "Promotions/GroupBuy/VLGroupListModel.h"

#include "AppCore/Network/VLReplyText.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/UnicodeText.h"

std::shared_ptr<VLGroupListModel> VLGroupListModel::modelGroupListDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    auto model = std::make_shared<VLGroupListModel>();
    model->modelGroupListDicFill(record);
    return model;
}

void VLGroupListModel::modelGroupListDicFill(const Value& record) {
    goodsName = optionalReplyText(record["Name"]);
    // Counts and prices are kept as text, converted from whatever number form the reply carries.
    needNum = optionalReplyNumber(record["NeedNum"]);
    joinNum = optionalReplyNumber(record["JoinNum"]);
    marketPrice = optionalReplyNumber(record["MarketPrice"]);
    groupPrice = optionalReplyNumber(record["GroupPrice"]);
    TStatus = asInt(record["TStatus"]);
    imgUrl = optionalReplyText(record["ImgUrl"]);
    beginTime = optionalReplyText(record["BeginTime"]);
    endTime = optionalReplyText(record["EndTime"]);
    // Seconds is read as an integer, so the double only ever holds whole seconds, and the screens'
    // exact comparisons with it work.
    Seconds = static_cast<double>(asInteger(record["Seconds"]));
    product_ID = optionalReplyText(record["Product_ID"]);
    groupID = optionalReplyText(record["GroupID"]);
}

std::optional<std::string> VLGroupListModel::beginHourAndMinute() const {
    // Counted in UTF-16 units, as the screens count text.
    if (!beginTime || utf16Length(*beginTime) < 17) return std::nullopt;
    // For "yyyy-MM-dd HH:mm:ss", UTF-16 indexes 11 to 16 hold "HH:mm". They are turned into UTF-8
    // byte offsets because substr counts bytes.
    auto from = utf8OffsetForUTF16Index(*beginTime, 11);
    return beginTime->substr(from, utf8OffsetForUTF16Index(*beginTime, 16) - from);
}
