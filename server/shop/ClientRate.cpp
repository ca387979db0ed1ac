#include "ClientRate.h"

#include <algorithm>

#include "ClientShare.h"
#include "LeakyBucket.h"

namespace testshop {

ClientRate::ClientRate(ClientRateLimits limits)
    : limits_{std::max<std::size_t>(limits.burst, 1), std::max<std::size_t>(limits.perMinute, 1),
              std::max<std::size_t>(limits.clients, 1)},
      dueAt_(limits_.clients) {}

bool ClientRate::take(const std::string& address, std::int64_t now) {
    const auto share = testgate::clientShare(address);
    const auto perMinute = static_cast<std::int64_t>(limits_.perMinute);
    std::lock_guard lock(mutex_);
    dueAt_.sweep(now);
    auto* known = dueAt_.find(share);
    std::int64_t due = known ? *known : 0;
    if (!takeLeakyStep(due, now, limits_.perMinute, limits_.burst)) return false;
    if (!known && dueAt_.full()) dueAt_.dropSoonest();
    // Once the due time has passed the address stands as one never seen.
    dueAt_.keep(share, (due + perMinute - 1) / perMinute) = due;
    return true;
}

std::size_t ClientRate::remembered() {
    std::lock_guard lock(mutex_);
    return dueAt_.size();
}

}  // namespace testshop
