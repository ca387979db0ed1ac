#include "AttemptLimits.h"

#include <algorithm>

namespace testshop {

std::int64_t AttemptLimits::signInWait(const std::string& phone, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto found = misses_.find(phone);
    if (found == misses_.end()) return 0;
    return std::max<std::int64_t>(0, found->second.lockedUntil - now);
}

void AttemptLimits::signInFailed(const std::string& phone, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto& misses = misses_[phone];
    ++misses.count;
    int beyond = misses.count - kFreeWrongPasswords;
    if (beyond < 0) return;
    std::int64_t wait = kFirstWait << std::min(beyond, 8);
    misses.lockedUntil = now + std::min(wait, kLongestWait);
}

void AttemptLimits::signInSucceeded(const std::string& phone) {
    std::lock_guard lock(mutex_);
    misses_.erase(phone);
}

bool AttemptLimits::take(std::deque<std::int64_t>& sends, std::size_t cap, std::int64_t now) {
    while (!sends.empty() && (sends.front() <= now - kSmsWindow || sends.front() > now + kSmsWindow))
        sends.pop_front();
    return sends.size() < cap;
}

bool AttemptLimits::takeSms(const std::string& phone, const std::string& client, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto& byPhone = smsByPhone_[phone];
    auto& byClient = smsByClient_[client];
    if (!take(byPhone, kSmsPerNumber, now) || !take(byClient, kSmsPerClient, now)) return false;
    byPhone.push_back(now);
    byClient.push_back(now);
    return true;
}

bool AttemptLimits::firstUse(const std::string& signature, std::int64_t expiresAt, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Signatures past their window cannot come back fresh; they are dropped as they age.
    for (auto it = signatures_.begin(); it != signatures_.end();)
        it = it->second < now ? signatures_.erase(it) : std::next(it);
    return signatures_.emplace(signature, expiresAt).second;
}

}  // namespace testshop
