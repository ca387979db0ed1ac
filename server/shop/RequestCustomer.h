#pragma once
// Who a request acts for: the customer it names with CusNo, when that customer exists.
// Every endpoint that reads or changes a customer's data asks here and then uses the
// answer's cusNo, never the field itself.

#include <cstdint>
#include <optional>

#include "ShopReply.h"
#include "ShopRequest.h"
#include "ShopState.h"

namespace testshop {

struct RequestCustomer {
    std::int64_t cusNo = 0;
    std::optional<ShopReply> refusal;

    explicit operator bool() const { return !refusal; }
};

// The customer of CusNo; a refusal when it is missing, not a customer number or unknown.
RequestCustomer requestCustomer(const ShopRequest& request, ShopState& state);

}  // namespace testshop
