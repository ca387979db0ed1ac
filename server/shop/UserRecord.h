#pragma once
// The user record a password sign-in or a registration answers with: the customer and,
// in the same object, the default delivery address.

#include <nlohmann/json.hpp>

#include "CustomerStore.h"
#include "ShopState.h"

namespace testshop {

nlohmann::json userRecord(const CustomerRecord& customer, ShopState& state);
// The shorter record of a social sign-in.
nlohmann::json socialUserRecord(const CustomerRecord& customer, ShopState& state);

}  // namespace testshop
