#pragma once
// What the shop keeps of an order's payment beside the order itself: when it lapses if
// nobody pays, the coupon it spent, the WeChat Pay prepayment made for it, and how it was
// paid. Orders made before this record existed (the demo's) never lapse.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct OrderPayment {
    std::string orderNo;
    std::int64_t deadline = 0;  // seconds since 1970
    std::string ticketNo;       // empty without a coupon
    std::string prepayId;       // the latest WeChat Pay prepayment
    std::string paidBy;         // "alipay" or "wxpay" once paid
};

class PaymentStore {
public:
    explicit PaymentStore(ShopDatabase& database);

    void add(const OrderPayment& payment);
    std::optional<OrderPayment> find(const std::string& orderNo);
    std::optional<OrderPayment> findByPrepayId(const std::string& prepayId);
    void setPrepayId(const std::string& orderNo, const std::string& prepayId);
    void setPaidBy(const std::string& orderNo, const std::string& provider);
    // Orders whose deadline has passed, paid or not; the caller keeps those still waiting.
    std::vector<OrderPayment> overdue(std::int64_t now);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
