/*
 * Finds a request's customer from its bearer token through the session store, using the shop's
 * current time, and then checks every CusNo the request names against that customer.
 */
#include "SignedInCustomer.h"

#include <string>
#include <vector>

#include "FieldRules.h"

namespace testshop {

std::optional<std::int64_t> tokenCustomer(const ShopRequest& request, ShopState& state) {
    auto token = bearerToken(request.authorization);
    // A header that holds no bearer token is treated the same as an unknown or expired token.
    if (!token) return std::nullopt;
    return state.sessions.customerOf(*token, state.now());
}

SignedInCustomer signedInCustomer(const ShopRequest& request, ShopState& state) {
    SignedInCustomer result;
    auto owner = tokenCustomer(request, state);
    if (!owner) {
        result.refusal = ShopReply::refusal(ShopCode::SignInRequired);
        return result;
    }
    // Every CusNo the request carries, in its fields or in the query of a POST, must be the token's.
    std::vector<std::optional<std::string>> named;
    // Repeated CusNo entries are all checked; with no CusNo at all, the token's customer stands.
    for (auto& field : request.fields.entries())
        if (field.name == "CusNo") named.push_back(scalarText(field.value));
    for (auto& [name, value] : request.query)
        if (name == "CusNo") named.emplace_back(value);
    for (auto& text : named) {
        auto cusNo = customerNumber(text);
        // Each value is checked for form first, so a value that is not a customer number gives
        // BadRequest even when another value names someone else.
        if (!cusNo) {
            result.refusal = ShopReply::refusal(ShopCode::BadRequest);
            return result;
        }
        if (*cusNo != *owner) {
            result.refusal = ShopReply::refusal(ShopCode::WrongCustomer);
            return result;
        }
    }
    result.cusNo = *owner;
    return result;
}

}  // namespace testshop
