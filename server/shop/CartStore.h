#pragma once
// The customers' carts: one line per goods and colour and style pair, with its count.
// Adding the same goods and option again raises the line's count.

#include <cstdint>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct CartLine {
    std::int64_t lineId = 0;
    std::int64_t goodsId = 0;
    std::string colorId, styleId;
    std::int64_t count = 0;
};

class CartStore {
public:
    explicit CartStore(ShopDatabase& database);

    // The customer's lines, oldest first.
    std::vector<CartLine> lines(std::int64_t cusNo);
    // How many of the goods the customer's cart holds, over all its options.
    std::int64_t countOfGoods(std::int64_t cusNo, std::int64_t goodsId);
    // The count of the line of this goods and option; 0 without one.
    std::int64_t countOfLine(std::int64_t cusNo, std::int64_t goodsId, const std::string& colorId,
                             const std::string& styleId);
    // Adds count to the line of this goods and option, making it when there is none.
    void add(std::int64_t cusNo, std::int64_t goodsId, const std::string& colorId, const std::string& styleId,
             std::int64_t count);
    // Removes the line of this goods and option; false when there was none.
    bool remove(std::int64_t cusNo, std::int64_t goodsId, const std::string& colorId, const std::string& styleId);
    // Takes an ordered count off the line, removing it when nothing is left.
    void take(std::int64_t cusNo, std::int64_t goodsId, const std::string& colorId, const std::string& styleId,
              std::int64_t count);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
