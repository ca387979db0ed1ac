#pragma once
// Loads the demo shop from a folder: version.json (the version record), shipping.json (the
// shipping rule, ShippingRule.h), regions/regions.tsv
// (the region tree), customers.json (demo customers with their passwords, hashed as they
// are loaded, their addresses, which must name regions of the tree, and their favourite
// goods ids, newest first), the catalogue from catalogue/ (CatalogueStore.h), the
// customers' messages (messages.json), the customer-service agent's script
// (chat/agent.json), the customers' coupons and points (held-promotions.json) and the
// group buys (groupbuys.json, GroupBuyStore.h).
// Pictures and pages in images/ and pages/ are served as they are. Dates are relative to the
// shop's clock at the load: orders, messages and reviews lie days behind it, sales of brands
// and collections end hours after it. An order's number is "VL", its creation date and its
// "OrderSerial" (four digits), so it names the day it was made.

#include <string>

#include "ShopState.h"

namespace testshop {

// Throws std::runtime_error naming the file and the fault when a file cannot be read.
void loadDemoData(const std::string& folder, ShopState& state);

}  // namespace testshop
