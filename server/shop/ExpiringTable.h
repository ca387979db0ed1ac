#pragma once
// A table of values by key, each leaving at a time of its own and the table holding at most
// a fixed number: what a request may add to is swept of what has lapsed, soonest first, so a
// request pays O(log n) for each entry it adds or removes and never scans the table.
// Not locked: its owner's lock guards it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace testshop {

template <typename Value>
class ExpiringTable {
public:
    explicit ExpiringTable(std::size_t most) : most_(most) {}

    // Entries whose time has come (at or before now) leave.
    void sweep(std::int64_t now) {
        while (!order_.empty() && order_.begin()->first <= now) {
            entries_.erase(order_.begin()->second);
            order_.erase(order_.begin());
        }
    }
    Value* find(const std::string& key) {
        auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : &found->second.value;
    }
    // The key's entry, a new one (a default value) when it has none; the caller makes room
    // first. It leaves at leavesAt either way.
    Value& keep(const std::string& key, std::int64_t leavesAt) {
        auto [found, added] = entries_.try_emplace(key);
        auto& entry = found->second;
        if (!added) order_.erase({entry.leavesAt, key});
        entry.leavesAt = leavesAt;
        order_.insert({leavesAt, key});
        return entry.value;
    }
    void erase(const std::string& key) {
        auto found = entries_.find(key);
        if (found == entries_.end()) return;
        order_.erase({found->second.leavesAt, key});
        entries_.erase(found);
    }
    // The entry that would leave soonest leaves now.
    void dropSoonest() {
        if (order_.empty()) return;
        entries_.erase(order_.begin()->second);
        order_.erase(order_.begin());
    }
    bool full() const { return entries_.size() >= most_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Value value{};
        std::int64_t leavesAt = 0;
    };
    const std::size_t most_;
    // Ordered maps: keys come from requests, so no crafted set of them can degrade a hash.
    std::map<std::string, Entry> entries_;
    std::set<std::pair<std::int64_t, std::string>> order_;  // when each leaves, soonest first
};

}  // namespace testshop
