#pragma once
// The customers' orders with their goods lines, delivery address and coupon. Lines keep
// the goods' name, picture and prices as they were when the order was made.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AddressStore.h"
#include "ShopDatabase.h"

namespace testshop {

// The address of an order's logistics page on the web listener.
std::string expressPath(const std::string& orderNo);

// Order states, as the app reads them.
enum OrderState : int { OrderPaid = 0, OrderCashOnDelivery = 1, OrderInvalid = 2, OrderAwaitingPayment = 3 };

struct OrderLine {
    std::string productId, name, imgUrl;
    std::string colorId, colorName, styleId, styleName;
    std::int64_t count = 0;
    std::string price, oldPrice;  // decimal texts
    bool canReview = false;
};

// When the shop sent an order out and when the customer had it, seconds of the shop's
// clock; a demo order was shipped before the shop kept times.
struct OrderDelivery {
    std::optional<std::int64_t> shippedAt, receivedAt;
};

struct OrderRecord {
    std::string orderNo;
    std::int64_t cusNo = 0;
    int state = OrderAwaitingPayment;
    bool shipped = false;
    std::string createTime;  // "yyyy-MM-dd HH:mm:ss"
    std::string expressUrl;
    std::string ticketFee = "0";
    nlohmann::json ticket;    // the coupon record, or null
    AddressRecord address;    // autoId and isDefault unused
    std::vector<OrderLine> lines;
};

class OrderStore {
public:
    explicit OrderStore(ShopDatabase& database);

    // false when the number is taken.
    bool add(const OrderRecord& order);
    // The customer's orders, newest first; paidOnly keeps the paid ones.
    std::vector<OrderRecord> list(std::int64_t cusNo, bool paidOnly, std::int64_t skip, std::int64_t take);
    // The order of that number, whoever's it is.
    std::optional<OrderRecord> find(const std::string& orderNo);
    // How many of the customer's orders await payment.
    std::int64_t countAwaiting(std::int64_t cusNo);
    // How many of the customer's orders, in any state, were made after the creation time
    // given ("yyyy-MM-dd HH:mm:ss"), counted no further than most.
    std::size_t countMadeAfter(std::int64_t cusNo, const std::string& createTime, std::size_t most);
    // How many of a goods the customer has ordered in orders that still count against its
    // limit: awaiting payment, paid, or paid on delivery.
    std::int64_t countOrdered(std::int64_t cusNo, const std::string& productId);
    // Moves the order from one state to another; false when it was not in the first.
    bool changeState(const std::string& orderNo, int from, int to);

    // Sends a paid or cash-on-delivery order out: marks it shipped, gives it its logistics
    // page and keeps the time. false when it is awaiting payment, invalid or unknown.
    bool ship(const std::string& orderNo, std::int64_t at);
    // The customer has the goods of a shipped order: its lines may now be reviewed.
    // false when it has not been shipped.
    bool markReceived(const std::string& orderNo, std::int64_t at);
    // Gives every shipped order without a shipping time (the demo's) one: a day after it was
    // made, or now when that has not come yet. Kept, so its logistics page stays the same.
    void keepMissingShippingTimes(std::int64_t now);
    // Nothing for an order the shop has not shipped or seen arrive since it kept times.
    std::optional<OrderDelivery> delivery(const std::string& orderNo);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
