#pragma once
// The goods each customer keeps as favourites, newest first.

#include <cstdint>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

class FavouriteStore {
public:
    explicit FavouriteStore(ShopDatabase& database);

    // Adding a favourite already kept moves it to the front.
    void add(std::int64_t cusNo, std::int64_t goodsId);
    // false when the customer did not keep that goods.
    bool remove(std::int64_t cusNo, std::int64_t goodsId);
    // The customer's favourite goods ids, newest first.
    std::vector<std::int64_t> list(std::int64_t cusNo);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
