/*
 * Meters acts per key with a leaky bucket whose due times sit in an expiring table under one
 * mutex; ClientRate first folds an address into its shared key and hands that to KeyedRate.
 */
#include "ClientRate.h"

#include <algorithm>

#include "ClientShare.h"
#include "LeakyBucket.h"

namespace testshop {

// Each limit is raised to at least 1, so a zero in the settings never divides by zero below or
// leaves the table without room.
KeyedRate::KeyedRate(ClientRateLimits limits)
    : limits_{std::max<std::size_t>(limits.burst, 1), std::max<std::size_t>(limits.perMinute, 1),
              std::max<std::size_t>(limits.clients, 1)},
      dueAt_(limits_.clients) {}

bool KeyedRate::take(const std::string& key, std::int64_t now) {
    const auto perMinute = static_cast<std::int64_t>(limits_.perMinute);
    std::lock_guard lock(mutex_);
    dueAt_.sweep(now);
    auto* known = dueAt_.find(key);
    std::int64_t due = known ? *known : 0;
    if (!takeLeakyStep(due, now, limits_.perMinute, limits_.burst)) return false;
    if (!known && dueAt_.full()) dueAt_.dropSoonest();
    // Once the due time has passed the key stands as one never seen.
    dueAt_.keep(key, (due + perMinute - 1) / perMinute) = due;
    return true;
}

std::size_t KeyedRate::remembered() {
    std::lock_guard lock(mutex_);
    return dueAt_.size();
}

bool ClientRate::take(const std::string& address, std::int64_t now) {
    return rate_.take(testgate::clientShare(address), now);
}

}  // namespace testshop
