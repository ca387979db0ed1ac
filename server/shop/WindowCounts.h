#pragma once
// When each key acted within a sliding window (ten minutes, a day): a key may act at most so
// many times in any such window. A key is remembered until the window has passed its last
// act, and at most a fixed number of keys; a full table forgets the key whose last act is
// oldest, which so gets its count back early. A clock set back by more than a window leaves
// no act counting for good. Not locked: its owner's lock guards it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ExpiringTable.h"

namespace testshop {

class WindowCounts {
public:
    WindowCounts(std::int64_t windowSeconds, std::size_t keys) : window_(windowSeconds), acts_(keys) {}

    // Keys whose window has passed their last act leave.
    void sweep(std::int64_t now) { acts_.sweep(now); }
    // Whether the key has acted fewer than `most` times in the window up to now.
    bool roomFor(const std::string& key, std::size_t most, std::int64_t now) {
        auto* acts = acts_.find(key);
        if (!acts) return most > 0;
        std::erase_if(*acts, [&](std::int64_t at) { return at <= now - window_ || at > now + window_; });
        return acts->size() < most;
    }
    // Counts an act of the key now.
    void count(const std::string& key, std::int64_t now) {
        if (!acts_.find(key) && acts_.full()) acts_.dropSoonest();
        auto* earlier = acts_.find(key);
        auto newest = earlier && !earlier->empty() ? std::max(now, *std::max_element(earlier->begin(), earlier->end()))
                                                   : now;
        acts_.keep(key, newest + window_).push_back(now);
    }
    std::size_t size() const { return acts_.size(); }

private:
    const std::int64_t window_;
    ExpiringTable<std::vector<std::int64_t>> acts_;  // when each act of a key in its window was
};

}  // namespace testshop
