#pragma once
// What the shop keeps of an order's payment beside the order itself: when it lapses if
// nobody pays, the coupon it spent, the payment attempts handed to the providers (a WeChat
// Pay prepayment or an Alipay order string each) and how it was paid. Only the latest
// attempt may pay the order: asking to pay again voids the earlier ones. Orders made before
// this record existed (the demo's) never lapse.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct PaymentAttempt {
    std::string attemptId;  // a WeChat Pay prepay id, or the id an Alipay order string carries
    std::string orderNo;
    bool current = false;   // the order's latest attempt
};

struct OrderPayment {
    std::string orderNo;
    std::int64_t deadline = 0;  // seconds since 1970
    std::string ticketNo;       // empty without a coupon
    std::string prepayId;       // the current payment attempt
    std::string paidBy;         // "alipay" or "wxpay" once paid
};

class PaymentStore {
public:
    explicit PaymentStore(ShopDatabase& database);

    void add(const OrderPayment& payment);
    std::optional<OrderPayment> find(const std::string& orderNo);
    // The order of a current attempt only.
    std::optional<OrderPayment> findByPrepayId(const std::string& prepayId);
    // Makes the attempt the order's current one; those before it can no longer pay.
    void startAttempt(const std::string& orderNo, const std::string& attemptId);
    std::optional<PaymentAttempt> attempt(const std::string& attemptId);
    // How many attempts the order has been handed, voided ones included.
    std::size_t countAttempts(const std::string& orderNo);
    void setPaidBy(const std::string& orderNo, const std::string& provider);
    // Orders still awaiting payment whose deadline has passed.
    std::vector<OrderPayment> overdue(std::int64_t now);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
