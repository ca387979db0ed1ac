#pragma once
// The logistics page of an order: the carrier's steps from the moment the shop sent the
// order out up to the shop's clock, and its arrival. It names no receiver or address, since
// anyone who has the page's address may open it.

#include <cstdint>
#include <optional>
#include <string>

#include "OrderStore.h"

namespace testshop {

struct ExpressPageFacts {
    std::string orderNo;
    bool shipped = false;
    std::string createTime;  // "yyyy-MM-dd HH:mm:ss", for a demo order without a shipping time
    OrderDelivery delivery;
    std::int64_t now = 0;
};

// The whole HTML page; "暂无物流信息" for an order that is unknown or not shipped.
std::string expressPage(const std::optional<ExpressPageFacts>& facts);

}  // namespace testshop
