/*
 * Reads the shipping rule from JSON and checks that FreeFrom and Fee are integers from 0 to
 * 1000000 yuan. The fee is then kept in cents.
 */
#include "ShippingRule.h"

#include <stdexcept>
#include <string>

namespace testshop {

namespace {

std::int64_t wholeYuan(const nlohmann::json& rule, const char* key) {
    auto found = rule.find(key);
    // A missing key, a fraction such as 10.5, or a value outside the range throws, and the message
    // names the key.
    if (found == rule.end() || !found->is_number_integer() || found->get<std::int64_t>() < 0 ||
        found->get<std::int64_t>() > 1'000'000)
        throw std::invalid_argument(std::string(key) + " must be a whole number of yuan from 0 to 1000000");
    return found->get<std::int64_t>();
}

}  // namespace

ShippingRule ShippingRule::fromJson(const nlohmann::json& rule) {
    if (!rule.is_object()) throw std::invalid_argument("the rule must be an object with FreeFrom and Fee");
    ShippingRule read;
    read.freeFromYuan = wholeYuan(rule, "FreeFrom");
    // Fee 10 becomes 1000 cents; the largest fee, 1000000, becomes 100,000,000 cents.
    read.feeCents = wholeYuan(rule, "Fee") * 100;
    return read;
}

}  // namespace testshop
