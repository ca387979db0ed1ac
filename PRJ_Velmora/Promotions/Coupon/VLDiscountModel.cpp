/*
 * Turns coupon records into VLDiscountModel objects. Both factories share one parse, so a
 * collectable rule and an owned ticket differ only in which keys their record carries.
 */
#include "Promotions/Coupon/VLDiscountModel.h"

#include "AppCore/Network/VLReplyText.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::shared_ptr<VLDiscountModel> VLDiscountModel::modelDiscountDic(const Value& record) {
    // Arrays, nulls and plain values give nullptr, so a list loop can skip a bad entry and keep
    // the rest.
    if (!record.isDictionary()) return nullptr;
    auto model = std::make_shared<VLDiscountModel>();
    model->fillFromDic(record);
    return model;
}

std::shared_ptr<VLDiscountModel> VLDiscountModel::modelDiscountReceiveDic(const Value& record) {
    return modelDiscountDic(record);
}

void VLDiscountModel::fillFromDic(const Value& record) {
    // Amount goes through the number reader and every other text field through the text reader.
    // Each line assigns, so a model filled twice keeps nothing from its first record.
    price = optionalReplyNumber(record["Amount"]);
    limit = optionalReplyText(record["Limit"]);
    beginTime = optionalReplyText(record["BeginTime"]);
    endTime = optionalReplyText(record["EndTime"]);
    ticketBeginTime = optionalReplyText(record["TicketBeginTime"]);
    ticketEndTime = optionalReplyText(record["TicketEndTime"]);
    ticketRuleID = optionalReplyText(record["TicketRuleID"]);
    isReceived = asBool(record["IsReceived"]);
    TicketNo = optionalReplyText(record["TicketNo"]);
    ticketType = optionalReplyText(record["TicketType"]);
    title = optionalReplyText(record["Title"]);
}
