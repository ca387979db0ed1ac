#pragma once
// A rate with a burst, counted as a leaky bucket: each act moves a due time a step on, and
// the due time may be at most a burst of steps ahead of now. The due time is kept in
// seconds times perMinute, so that one act is a step of 60 whatever the rate.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace testshop {

// Counts one act against dueAt when the rate lets it through now; false, and dueAt as it
// was, when it does not. A dueAt of 0 is a bucket never used.
inline bool takeLeakyStep(std::int64_t& dueAt, std::int64_t now, std::size_t perMinute, std::size_t burst) {
    const auto rate = static_cast<std::int64_t>(perMinute);
    const std::int64_t step = 60, ahead = static_cast<std::int64_t>(burst) * step;
    const auto due = std::max(dueAt, now * rate) + step;
    if (due - now * rate > ahead) return false;
    dueAt = due;
    return true;
}

}  // namespace testshop
