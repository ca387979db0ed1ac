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

}  // namespace testshop
