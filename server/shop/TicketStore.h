#pragma once
// The coupons the customers hold: one ticket per collected coupon rule, valid for the
// rule's days from the day it was collected.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct HeldTicket {
    std::string ticketNo, ruleId;
    std::string beginTime, endTime;  // "yyyy.MM.dd", China time
    bool used = false;
};

class TicketStore {
public:
    explicit TicketStore(ShopDatabase& database);

    std::vector<HeldTicket> list(std::int64_t cusNo);
    bool holds(std::int64_t cusNo, const std::string& ruleId);
    // A new ticket of the rule, valid from now for the days; its number.
    std::string add(std::int64_t cusNo, const std::string& ruleId, std::int64_t now, std::int64_t validDays);
    // The customer's ticket of that number.
    std::optional<HeldTicket> find(std::int64_t cusNo, const std::string& ticketNo);
    // Spends a ticket on an order, or gives it back when the order lapses.
    void setUsed(const std::string& ticketNo, bool used);
    // Spends the ticket only if it is unspent; false when it was spent already.
    bool spend(const std::string& ticketNo);

private:
    ShopDatabase& database_;
};

// The day of a time in seconds since 1970, in China time: "yyyy.MM.dd".
std::string chinaDate(std::int64_t seconds);

}  // namespace testshop
