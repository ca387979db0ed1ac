#pragma once
// The delivery address an order is submitted with, held to the rules of the address form
// (AddressRules), its regions named by name.

#include <optional>

#include "ShopReply.h"
#include "ShopRequest.h"
#include "ShopState.h"

namespace testshop {

// Fills the address from ReceiveMan, Phone, Province, City, Area, Street and DetailAddress;
// a refusal whose Message names the first field that is wrong.
std::optional<ShopReply> readOrderAddress(const ShopRequest& request, const ShopState& state, AddressRecord& address);

}  // namespace testshop
