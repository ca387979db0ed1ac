#pragma once
// A demo order's number is "VL", the day it was made on the shop's clock and its serial
// (orders.json's "OrderSerial"), so tests name an order by its serial and ask the shop.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ShopState.h"

inline std::string demoOrderNo(testshop::ShopState& state, std::int64_t cusNo, const std::string& serial) {
    for (auto& order : state.orders.list(cusNo, false, 0, 1000))
        if (order.orderNo.size() == 14 && order.orderNo.ends_with(serial)) return order.orderNo;
    ADD_FAILURE() << "customer " << cusNo << " has no demo order " << serial;
    return "VL00000000" + serial;
}
