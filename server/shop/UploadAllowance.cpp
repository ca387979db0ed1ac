#include "UploadAllowance.h"

namespace testshop {

bool UploadAllowance::take(std::int64_t cusNo, std::size_t bytes, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto& recent = uploads_[cusNo];
    while (!recent.empty() && recent.front().first <= now - kWindowSeconds) recent.pop_front();
    std::size_t used = 0;
    for (auto& [when, size] : recent) used += size;
    if (used + bytes > kBytesPerWindow) return false;
    recent.emplace_back(now, bytes);
    return true;
}

void UploadAllowance::giveBack(std::int64_t cusNo, std::size_t bytes, std::int64_t takenAt) {
    std::lock_guard lock(mutex_);
    auto found = uploads_.find(cusNo);
    if (found == uploads_.end()) return;
    auto& recent = found->second;
    for (auto it = recent.begin(); it != recent.end(); ++it)
        if (it->first == takenAt && it->second == bytes) {
            recent.erase(it);
            break;
        }
    if (recent.empty()) uploads_.erase(found);
}

}  // namespace testshop
