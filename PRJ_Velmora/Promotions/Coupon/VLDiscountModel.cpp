#include "Promotions/Coupon/VLDiscountModel.h"

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

namespace {
std::optional<std::string> optionalText(const Value& value) {
    Value text = asNSString(value);
    if (text.isAbsent()) return std::nullopt;
    return text.text();
}
}  // namespace

std::shared_ptr<VLDiscountModel> VLDiscountModel::modelDiscountDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    auto model = std::make_shared<VLDiscountModel>();
    model->fillFromDic(record);
    return model;
}

std::shared_ptr<VLDiscountModel> VLDiscountModel::modelDiscountReceiveDic(const Value& record) {
    return modelDiscountDic(record);
}

void VLDiscountModel::fillFromDic(const Value& record) {
    price = optionalText(record["Amount"]);
    limit = optionalText(record["Limit"]);
    beginTime = optionalText(record["BeginTime"]);
    endTime = optionalText(record["EndTime"]);
    ticketBeginTime = optionalText(record["TicketBeginTime"]);
    ticketEndTime = optionalText(record["TicketEndTime"]);
    ticketRuleID = optionalText(record["TicketRuleID"]);
    isReceived = asBool(record["IsReceived"]);
    TicketNo = optionalText(record["TicketNo"]);
    ticketType = optionalText(record["TicketType"]);
    title = optionalText(record["Title"]);
}
