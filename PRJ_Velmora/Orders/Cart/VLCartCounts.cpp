/*
 * Keys each cart line by customer number plus the line's product, color and style ids, with a
 * missing id taken as an empty string. apply stores every loaded line's shop count in shopCounts_
 * and writes an edit's count into the line only while its shopCount still matches. edited stores
 * or drops an edit against the count from the last apply, so it does nothing for a line that has
 * not been loaded yet.
 */
#include "Orders/Cart/VLCartCounts.h"

#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Order/VLProduct.h"

VLCartCounts& VLCartCounts::shared() {
    static VLCartCounts counts;
    return counts;
}

VLCartCounts::Key VLCartCounts::keyOf(std::int64_t cusNo, const VLProduct& line) {
    return {cusNo, line.goods ? line.goods->product_ID.value_or("") : "",
            line.color ? line.color->color_ID.value_or("") : "", line.color ? line.color->style_ID.value_or("") : ""};
}

void VLCartCounts::apply(std::int64_t cusNo, const std::vector<std::shared_ptr<VLProduct>>& lines) {
    std::map<Key, Kept> stillKept;
    for (const auto& line : lines) {
        if (!line) continue;
        const Key key = keyOf(cusNo, *line);
        shopCounts_[key] = line->num;
        auto kept = kept_.find(key);
        // Example: with an edit of {3, 5}, a load where the shop has 3 shows 5, while a load where
        // it has 4 drops the edit and shows 4.
        if (kept == kept_.end() || kept->second.shopCount != line->num) continue;
        line->num = kept->second.count;
        stillKept.insert(*kept);
    }
    // Edits of other customers wait for their cart; this customer's lines that left the
    // cart, or moved on the shop, lose theirs.
    for (auto& [key, kept] : kept_)
        if (std::get<0>(key) != cusNo) stillKept.insert({key, kept});
    kept_ = std::move(stillKept);
}

void VLCartCounts::edited(std::int64_t cusNo, const VLProduct& line, std::int64_t count) {
    const Key key = keyOf(cusNo, line);
    auto shop = shopCounts_.find(key);
    if (shop == shopCounts_.end()) return;
    // Setting a line back to the shop's count removes the edit rather than keeping it.
    if (count == shop->second) kept_.erase(key);
    else kept_[key] = {shop->second, count};
}
