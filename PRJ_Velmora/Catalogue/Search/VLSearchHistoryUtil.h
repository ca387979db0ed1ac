#pragma once
// The app's two local histories, kept in user defaults, newest first, 12 entries each:
// the searched words (VL_HIS_KEY, [{Name: word}]) and the goods the user opened
// (VL_GOODS_HIS_KEY, one dictionary of the goods' declared properties per goods, keyed by
// product_ID). Entries hold property-list values only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"

class VLShopping;

inline constexpr const char* kVLWordHistoryKey = "VL_HIS_KEY";
inline constexpr const char* kVLGoodsHistoryKey = "VL_GOODS_HIS_KEY";

class VLSearchHistoryUtil {
public:
    static constexpr std::size_t kMaxEntries = 12;

    // The stored word array; absent when none is stored.
    static Value getHistory();
    // Moves the word to the front; nothing for a missing word.
    static void insertHistory(const std::optional<std::string>& word);

    // New goods, one per stored entry in stored order, filled with the fields a row shows.
    static std::vector<std::shared_ptr<VLShopping>> getShopHistory();
    // Moves the goods (by product_ID) to the front; nothing for a missing goods.
    static void insertShopHistory(const std::shared_ptr<VLShopping>& goods);

    // The object's declared properties, each converted by getObjectInternal.
    static Value getObjectData(const NSObject& object);
    // Texts and numbers as they are, null (and a missing value) as "", arrays and
    // dictionaries element by element, other objects through getObjectData.
    static Value getObjectInternal(const Value& value);
};
