/*
 * Both histories are updated through pushFront. It reads the stored array, puts the new entry
 * first, keeps the older entries that do not match it, cuts the list to kMaxEntries and writes it
 * back. Goods are stored as property-list dictionaries made by getObjectData. They are rebuilt
 * field by field through historyTextOf, so stored texts and numbers both read back as strings.
 */
#include "Catalogue/Search/VLSearchHistoryUtil.h"

#include <functional>

#include "Catalogue/Goods/VLShopping.h"
#include "QXServices/Categories/NSObject/NSObject+Property.h"
#include "foundation/UserDefaults.h"

namespace {

// The stored list without the entries that match, the new entry in front, cut to the cap.
void pushFront(const char* key, const Value& entry, const std::function<bool(const Value&)>& sameAsNew) {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    Value stored = defaults.arrayForKey(key);
    Value list = Value::mutableArray();
    // Example: history [a, b, c] with word b becomes [b, a, c]. A thirteenth distinct entry pushes
    // the oldest one off the end.
    list.add(entry);
    for (auto& old : stored.elements())
        if (!sameAsNew(old)) list.add(old);
    while (list.count() > VLSearchHistoryUtil::kMaxEntries) list.removeAt(list.count() - 1);
    defaults.setObject(list, key);
}

// A number, such as a numeric product_ID, comes back as its description text. Any other kind of
// value reads as nothing.
std::optional<std::string> historyTextOf(const Value& entry, const char* key) {
    Value value = entry[key];
    if (value.isText()) return value.text();
    if (value.isNumber()) return value.description();
    return std::nullopt;
}

}  // namespace

Value VLSearchHistoryUtil::getHistory() {
    Value stored = NSUserDefaults::standardUserDefaults().objectForKey(kVLWordHistoryKey);
    return stored.isArray() ? stored : Value();
}

void VLSearchHistoryUtil::insertHistory(const std::optional<std::string>& word) {
    // The new word is matched only against older entries whose Name is text, so a repeated word
    // moves to the front instead of appearing twice.
    if (!word) return;
    pushFront(kVLWordHistoryKey, Value::dictionary({{"Name", Value(*word)}}),
              [&](const Value& old) { return old["Name"].isText() && old["Name"].text() == *word; });
}

std::vector<std::shared_ptr<VLShopping>> VLSearchHistoryUtil::getShopHistory() {
    std::vector<std::shared_ptr<VLShopping>> goods;
    Value stored = NSUserDefaults::standardUserDefaults().arrayForKey(kVLGoodsHistoryKey);
    for (auto& entry : stored.elements()) {
        if (!entry.isDictionary()) continue;
        auto item = std::make_shared<VLShopping>();
        // Fields that are optional on VLShopping keep a missing value as nothing. The other fields
        // fall back to an empty string.
        item->product_ID = historyTextOf(entry, "product_ID");
        item->name = historyTextOf(entry, "name").value_or("");
        item->original = historyTextOf(entry, "original").value_or("");
        item->present = historyTextOf(entry, "present").value_or("");
        item->haveitems = historyTextOf(entry, "haveitems");
        item->setDiscount(historyTextOf(entry, "discount"));
        item->urlImage = historyTextOf(entry, "urlImage");
        goods.push_back(item);
    }
    return goods;
}

void VLSearchHistoryUtil::insertShopHistory(const std::shared_ptr<VLShopping>& goods) {
    if (!goods) return;
    // A missing product_ID is compared as "", so it matches only stored entries whose product_ID
    // is the text "".
    const auto id = goods->product_ID.value_or("");
    pushFront(kVLGoodsHistoryKey, getObjectData(*goods), [&](const Value& old) { return historyTextOf(old, "product_ID") == id; });
}

Value VLSearchHistoryUtil::getObjectData(const NSObject& object) {
    Value data = Value::mutableDictionary();
    const Value properties = dictionaryValue(object);
    const Value keys = allPropertyKeys(object);
    // Only the keys named by allPropertyKeys are copied. Each is looked up in the object's
    // property dictionary and converted.
    for (auto& key : keys.elements()) data.set(key.text(), getObjectInternal(properties[key.text()]));
    return data;
}

Value VLSearchHistoryUtil::getObjectInternal(const Value& value) {
    if (value.isText() || value.isNumber()) return value;
    // User defaults hold only property-list values, so null and missing values are stored as "".
    if (value.isAbsent() || value.isNull()) return Value("");
    if (value.isArray()) {
        Value list = Value::mutableArray();
        for (auto& element : value.elements()) list.add(getObjectInternal(element));
        return list;
    }
    if (value.isDictionary()) {
        Value dictionary = Value::mutableDictionary();
        for (auto& key : value.keys()) dictionary.set(key, getObjectInternal(value[key]));
        return dictionary;
    }
    // A nested model object becomes its own dictionary, converted the same way.
    if (auto object = value.objectValue()) return getObjectData(*object);
    // Dates and data are property-list values of their own.
    return value;
}
