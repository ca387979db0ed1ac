#pragma once
// A table from objects to values whose keys are held weakly: an entry goes when its key
// object goes. Keys are compared by identity. (The strong-to-strong and other variants
// are not needed here.)

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <utility>
#include <vector>

template <class V>
class NSMapTable {
public:
    static std::shared_ptr<NSMapTable> weakToStrongObjectsMapTable() { return std::make_shared<NSMapTable>(); }

    // Nothing happens for a missing key.
    void setObject(V value, const std::shared_ptr<void>& key) {
        if (!key) return;
        prune();
        for (auto& entry : entries_)
            if (entry.identity == key.get()) {
                entry.value = std::move(value);
                return;
            }
        entries_.push_back({key, key.get(), std::move(value)});
    }
    // The value of a live key, or nothing (a default V).
    V objectForKey(const void* key) const {
        for (const auto& entry : entries_)
            if (entry.identity == key && !entry.key.expired()) return entry.value;
        return V{};
    }
    void removeObjectForKey(const void* key) {
        std::erase_if(entries_, [key](const Entry& e) { return e.identity == key || e.key.expired(); });
    }
    void removeAllObjects() { entries_.clear(); }
    // The keys still alive, as they stand now.
    std::vector<std::shared_ptr<void>> keyEnumerator() const {
        std::vector<std::shared_ptr<void>> keys;
        for (const auto& entry : entries_)
            if (auto key = entry.key.lock()) keys.push_back(std::move(key));
        return keys;
    }
    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& entry : entries_) n += entry.key.expired() ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        std::weak_ptr<void> key;
        const void* identity;  // compared only while the key lives, so a reused address never matches
        V value;
    };
    // Dropping dead keys first keeps a new object at a dead one's address from taking its entry.
    void prune() {
        std::erase_if(entries_, [](const Entry& e) { return e.key.expired(); });
    }
    std::vector<Entry> entries_;
};

VELMORA_PLATFORM_EXPORT_END
