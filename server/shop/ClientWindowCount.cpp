#include "ClientWindowCount.h"

#include <algorithm>

#include "ClientShare.h"

namespace testshop {

ClientWindowCount::ClientWindowCount(std::size_t most, std::int64_t windowSeconds, std::size_t clients)
    : most_(most), window_(windowSeconds), acts_(std::max<std::size_t>(clients, 1)) {}

bool ClientWindowCount::take(const std::string& address, std::int64_t now) {
    const auto share = testgate::clientShare(address);
    std::lock_guard lock(mutex_);
    acts_.sweep(now);
    auto* earlier = acts_.find(share);
    // A clock set back by more than a window leaves no act counting for good.
    if (earlier) std::erase_if(*earlier, [&](std::int64_t at) { return at <= now - window_ || at > now + window_; });
    if ((earlier ? earlier->size() : 0) >= most_) return false;
    if (!earlier && acts_.full()) acts_.dropSoonest();
    auto newest = now;
    if (earlier && !earlier->empty()) newest = std::max(now, *std::max_element(earlier->begin(), earlier->end()));
    acts_.keep(share, newest + window_).push_back(now);
    return true;
}

std::size_t ClientWindowCount::remembered() {
    std::lock_guard lock(mutex_);
    return acts_.size();
}

}  // namespace testshop
