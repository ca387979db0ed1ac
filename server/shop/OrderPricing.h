#pragma once
// Prices an order from the shop's own catalogue: the goods, their options and prices,
// the coupon and the freight. What the app sends is only compared against it.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OrderStore.h"
#include "ShippingRule.h"
#include "ShopReply.h"

namespace testshop {

class ShopState;

struct PricedOrder {
    std::vector<OrderLine> lines;
    std::vector<std::int64_t> goodsIds;  // beside lines, in the same order
    std::int64_t goodsCents = 0;
    std::int64_t ticketCents = 0;
    std::int64_t freightCents = 0;
    std::string ticketNo;
    nlohmann::json ticketRecord;  // the coupon record, or null
    // The fee the app computes for the same order: whole units of each price times the
    // count, less the whole units of the coupon.
    std::int64_t appFee = 0;

    std::int64_t payCents() const { return goodsCents - ticketCents + freightCents; }
};

struct PricingResult {
    std::optional<PricedOrder> order;
    std::optional<ShopReply> refusal;
};

// What an order asks to be paid, from its stored lines and coupon fee, and the shop's freight.
std::int64_t payCentsOf(const OrderRecord& order, const ShippingRule& shipping);

PricingResult priceOrder(const nlohmann::json& details, const std::string& ticketNo, std::int64_t cusNo,
                         ShopState& state);

// A coupon as the app reads it, for a held ticket; null when its rule is gone.
nlohmann::json ticketRecord(const std::string& ticketNo, const std::string& ruleId, const std::string& beginTime,
                            const std::string& endTime, ShopState& state);

}  // namespace testshop
