#pragma once
// The shop's one shipping rule: a fee when an order's goods total, in whole yuan, is under a
// threshold, nothing from it on. The demo states it in shipping.json; the goods pages'
// postage texts and the about page are written from the same file. Without one the shop
// keeps the rule the app's confirm-order note states.

#include <nlohmann/json.hpp>

#include <cstdint>

namespace testshop {

struct ShippingRule {
    std::int64_t feeCents = 1000;
    std::int64_t freeFromYuan = 200;

    std::int64_t freightCents(std::int64_t goodsCents) const { return goodsCents / 100 < freeFromYuan ? feeCents : 0; }

    // {"FreeFrom": 200, "Fee": 10}: whole yuan, neither negative. Throws std::invalid_argument
    // naming what is wrong.
    static ShippingRule fromJson(const nlohmann::json& rule);
};

}  // namespace testshop
