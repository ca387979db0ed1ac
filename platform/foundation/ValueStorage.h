#pragma once
// Storage behind arrays and dictionaries, shared by Value and the decoders that build
// large trees (JSON, property lists) without the checks a caller-built value needs.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/Value.h"

struct ArrayStorage {
    std::vector<Value> elements;
    bool isMutable = false;
};

// Entries keep their insertion order; a hash index is built on first lookup once a
// dictionary is large enough for a linear scan to cost more than the index.
struct DictionaryStorage {
    std::vector<DictionaryEntry> entries;
    bool isMutable = false;
    mutable std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> index;

    static constexpr std::size_t kLinearLimit = 16;

    std::ptrdiff_t find(std::string_view key) const {
        if (entries.size() <= kLinearLimit) {
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
            return -1;
        }
        if (!index) {
            index = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
            index->reserve(entries.size());
            for (std::size_t i = 0; i < entries.size(); ++i) index->emplace(entries[i].first, i);
        }
        auto it = index->find(key);
        return it == index->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    // Appends a key known to be new. The index points into the entries' keys, so it
    // survives an append only when the entries were not moved.
    void append(DictionaryEntry entry) {
        bool moves = entries.size() == entries.capacity();
        entries.push_back(std::move(entry));
        if (!index) return;
        if (moves)
            index.reset();
        else
            index->emplace(entries.back().first, entries.size() - 1);
    }
    void invalidate() { index.reset(); }
};

// Builds containers straight from storage. The caller guarantees what the public
// factories would otherwise check: no absent elements and no repeated keys.
struct ValueFactory {
    using Storage = Value::Storage;
    static Storage& storage(Value& value) { return value.storage_; }
    static std::shared_ptr<ArrayStorage> arrayStorage(std::vector<Value>&& elements, bool isMutable) {
        auto storage = std::make_shared<ArrayStorage>();
        storage->elements = std::move(elements);
        storage->isMutable = isMutable;
        return storage;
    }
    static std::shared_ptr<DictionaryStorage> dictionaryStorage(std::vector<DictionaryEntry>&& uniqueEntries,
                                                                bool isMutable) {
        auto storage = std::make_shared<DictionaryStorage>();
        storage->entries = std::move(uniqueEntries);
        storage->isMutable = isMutable;
        return storage;
    }
    static Value array(std::vector<Value>&& elements, bool isMutable) {
        Value v;
        v.storage_ = arrayStorage(std::move(elements), isMutable);
        return v;
    }
    static Value dictionary(std::vector<DictionaryEntry>&& uniqueEntries, bool isMutable) {
        Value v;
        v.storage_ = dictionaryStorage(std::move(uniqueEntries), isMutable);
        return v;
    }
};

VELMORA_PLATFORM_EXPORT_END
