/*
 * Turns a feed's content reference into the app's {ActionData, ShowData} record, either by looking
 * up goods, a class, a brand or a collection in the catalogue, or by copying a web link's own
 * fields. contentRecord picks the case. listRecord builds the three list kinds, and
 * goodsContentRecord builds goods records; other code can also call it with a summary it already
 * holds. Every picture and page address passes through state.link.
 */
#include "ContentRecords.h"

#include <algorithm>

#include "ShopState.h"

namespace testshop {

namespace {

// Uses the fallback when the key is absent or not a string, so {"Title": 5} keeps the catalogue's
// title.
std::string textOr(const nlohmann::json& reference, const char* key, const std::string& fallback) {
    auto found = reference.find(key);
    return found != reference.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// Returns zero for an absent or non-integer key, which contentRecord treats as no reference, so an
// id of 0 or "1001" written as text is skipped.
std::int64_t idOf(const nlohmann::json& reference, const char* key) {
    auto found = reference.find(key);
    return found != reference.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

nlohmann::json listRecord(int actionType, const char* idKey, const ListSummary& list, const nlohmann::json& reference,
                          const ShopState& state) {
    nlohmann::json show = {{"ImgUrl", state.link(textOr(reference, "ImgUrl", list.imgUrl))},
                           {"Title", textOr(reference, "Title", list.title)},
                           {"Price", list.lowestPrice}};
    // EndTime is left out rather than sent empty.
    if (!list.endTime.empty()) show["EndTime"] = list.endTime;
    return {{"ActionData", {{"ActionType", actionType}, {idKey, std::to_string(list.id)}}}, {"ShowData", show}};
}

}  // namespace

nlohmann::json goodsContentRecord(const GoodsSummary& goods, const ShopState& state) {
    nlohmann::json show = {{"ImgUrl", state.link(goods.imgUrl)},
                           {"Title", goods.name},
                           {"Price", goods.price},
                           {"MarketPrice", goods.marketPrice}};
    if (!goods.discount.empty()) show["Discount"] = goods.discount;
    if (goods.haveParam) show["HaveParam"] = true;
    // GoodsID goes out as text and ProductID as a number, from the same id.
    return {{"ActionData", {{"ActionType", 40}, {"GoodsID", std::to_string(goods.id)}, {"ProductID", goods.id}}},
            {"ShowData", show}};
}

nlohmann::json contentRecord(const nlohmann::json& reference, ShopState& state) {
    if (!reference.is_object()) return nullptr;
    auto& catalogue = state.catalogue;
    // Keys are tried as Goods, Class, Brand, Collection, then Web, and the first nonzero integer
    // wins: {"Goods": 1, "Brand": 3} gives a goods record.
    if (auto id = idOf(reference, "Goods")) {
        auto goods = catalogue.goodsById(id);
        if (!goods) return nullptr;
        if (reference.contains("ImgUrl")) goods->imgUrl = textOr(reference, "ImgUrl", goods->imgUrl);
        if (reference.contains("Title")) goods->name = textOr(reference, "Title", goods->name);
        return goodsContentRecord(*goods, state);
    }
    if (auto id = idOf(reference, "Class")) {
        auto list = catalogue.list(ListKind::Class, id);
        if (!list) return nullptr;
        static const char* const keys[] = {"TopClassID", "SubClassID", "TailClassID"};
        // Clamping keeps the key lookup in range: level 2 gives ActionType 20 with SubClassID, and
        // level 5 becomes 3, giving 30 with TailClassID.
        int level = std::clamp(list->level, 1, 3);
        return listRecord(level * 10, keys[level - 1], *list, reference, state);
    }
    if (auto id = idOf(reference, "Brand")) {
        auto list = catalogue.list(ListKind::Brand, id);
        return list ? listRecord(50, "BrandID", *list, reference, state) : nullptr;
    }
    if (auto id = idOf(reference, "Collection")) {
        auto list = catalogue.list(ListKind::Collection, id);
        return list ? listRecord(90, "CollectionID", *list, reference, state) : nullptr;
    }
    auto web = reference.find("Web");
    if (web != reference.end() && web->is_object()) {
        return {{"ActionData", {{"ActionType", 60}, {"Url", state.link(textOr(*web, "Url", ""))}}},
                {"ShowData",
                 {{"ImgUrl", state.link(textOr(*web, "ImgUrl", ""))}, {"Title", textOr(*web, "Title", "")}}}};
    }
    return nullptr;
}

}  // namespace testshop
