#pragma once
// What a customer paid for each line of an order: the goods total less the coupon, split
// across the lines in proportion to what each line's goods cost. Freight is no line's.

#include <cstdint>
#include <vector>

#include "OrderStore.h"

namespace testshop {

// Cents, beside the order's lines. The cents a split leaves over go one each to the lines
// with the largest remainders (the earlier line on a tie), so the shares add up to
// exactly what was paid for the goods.
std::vector<std::int64_t> linePaidCents(const OrderRecord& order);

}  // namespace testshop
