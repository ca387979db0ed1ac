#pragma once
// Who a request acts for. A request names its customer with CusNo, but any client can
// write any number there; what proves the customer is the session token that a sign-in
// handed out, sent back as "Authorization: Bearer <token>".
//
// Every endpoint that reads or changes a customer's data (profile, cart, addresses,
// orders, coupons, favourites, messages, points...) starts with
//
//     auto customer = signedInCustomer(request, state);
//     if (!customer) return *customer.refusal;
//     ... use customer.cusNo, never the CusNo field ...
//
// The refusal is the usual envelope (HTTP 200): SignInRequired when the token is missing,
// unknown or expired (the app then signs out), WrongCustomer when CusNo names someone
// else, BadRequest when CusNo is not a customer number.

#include <cstdint>
#include <optional>

#include "ShopReply.h"
#include "ShopRequest.h"
#include "ShopState.h"

namespace testshop {

struct SignedInCustomer {
    std::int64_t cusNo = 0;
    std::optional<ShopReply> refusal;

    explicit operator bool() const { return !refusal; }
};

SignedInCustomer signedInCustomer(const ShopRequest& request, ShopState& state);

// The customer of the request's token, without looking at CusNo; nothing without a valid token.
std::optional<std::int64_t> tokenCustomer(const ShopRequest& request, ShopState& state);

}  // namespace testshop
