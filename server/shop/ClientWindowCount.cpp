/*
 * Counts acts per client share in a sliding window under one mutex: each take sweeps expired
 * entries, checks for room for one more act and only then counts it.
 */
#include "ClientWindowCount.h"

#include <algorithm>

#include "ClientShare.h"

namespace testshop {

ClientWindowCount::ClientWindowCount(std::size_t most, std::int64_t windowSeconds, std::size_t clients)
    : most_(most), acts_(windowSeconds, std::max<std::size_t>(clients, 1)) {}

bool ClientWindowCount::take(const std::string& address, std::int64_t now) {
    const auto share = testgate::clientShare(address);
    std::lock_guard lock(mutex_);
    acts_.sweep(now);
    if (!acts_.roomFor(share, most_, now)) return false;
    acts_.count(share, now);
    return true;
}

std::size_t ClientWindowCount::remembered() {
    std::lock_guard lock(mutex_);
    return acts_.size();
}

}  // namespace testshop
