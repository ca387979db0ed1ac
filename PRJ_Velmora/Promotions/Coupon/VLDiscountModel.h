#pragma once
// A coupon ("抵用券"): a ticket the user owns or a coupon rule the user can still collect,
// both read from the same coupon record, plus the flags only the screens set. Texts a
// record lacks stay unset (nil); a null value reads as the empty text.

#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class VLDiscountModel : public NSObject {
public:
    // A new model from a coupon record; nothing for anything but a dictionary.
    static std::shared_ptr<VLDiscountModel> modelDiscountDic(const Value& record);
    // The same, for coupon rules and the tickets offered at checkout.
    static std::shared_ptr<VLDiscountModel> modelDiscountReceiveDic(const Value& record);
    std::string className() const override { return "VLDiscountModel"; }

    // Sets the eleven record fields from Amount ... Title; a key the record lacks clears its
    // field. isSelected, isOpen and ticketFee stay as they are.
    void fillFromDic(const Value& record);

    std::optional<std::string> price;            // Amount
    std::optional<std::string> limit;            // Limit
    std::optional<std::string> beginTime;        // BeginTime
    std::optional<std::string> endTime;          // EndTime
    std::optional<std::string> ticketBeginTime;  // TicketBeginTime
    std::optional<std::string> ticketEndTime;    // TicketEndTime
    std::optional<std::string> ticketRuleID;     // TicketRuleID; sent when the coupon is collected
    std::optional<std::string> TicketNo;         // TicketNo; sent as TiketNo with an order
    bool isReceived = false;                     // IsReceived
    bool isSelected = false;                     // chosen for an order
    bool isOpen = false;                         // the confirm-order board's coupon section is open
    std::optional<std::string> ticketType;       // TicketType: the coupon's scope
    std::optional<std::string> ticketFee;        // TicketFee of an order's TicketInfo
    std::optional<std::string> title;            // Title
};
