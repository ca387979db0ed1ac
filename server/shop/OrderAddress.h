#pragma once
// The delivery address an order is submitted with: held to the rules of the address form
// (AddressRules), its regions named by name, and one of the customer's own current
// addresses, so an order never goes to an address deleted meanwhile or to someone else's.

#include <cstdint>
#include <optional>

#include "ShopReply.h"
#include "ShopRequest.h"
#include "ShopState.h"

namespace testshop {

// Fills the address from ReceiveMan, Phone, Province, City, Area, Street and DetailAddress;
// a refusal whose Message names the first field that is wrong. The fields must be those of
// one of the customer's stored addresses (of the id in AutoID, when the request names one),
// the phone that address's or the account's, else Code 520; the address filled is then that
// stored one, with its own phone.
std::optional<ShopReply> readOrderAddress(const ShopRequest& request, ShopState& state, std::int64_t cusNo,
                                          AddressRecord& address);

}  // namespace testshop
