#pragma once
// Every demo goods has options; tests of a goods without any take a goods' options away in
// their own shop.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>

#include "ShopState.h"

inline void takeOptionsAway(testshop::ShopState& state, std::int64_t goodsId) {
    std::lock_guard lock(state.database.mutex());
    testshop::Statement remove(state.database, "DELETE FROM goods_options WHERE goods_id = ?");
    EXPECT_TRUE(remove.bind(1, goodsId).run());
}
