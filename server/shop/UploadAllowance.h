#pragma once
// How many bytes of pictures one customer may upload in a minute, so a signed-in client
// cannot fill the shop's disk. Kept in memory; a restart starts every count afresh.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace testshop {

class UploadAllowance {
public:
    static constexpr std::int64_t kWindowSeconds = 60;
    static constexpr std::size_t kBytesPerWindow = 20 * 1024 * 1024;

    // Whether these bytes fit the customer's allowance now; counts them when they do.
    bool take(std::int64_t cusNo, std::size_t bytes, std::int64_t now);
    // Bytes taken at takenAt that were not stored after all no longer count.
    void giveBack(std::int64_t cusNo, std::size_t bytes, std::int64_t takenAt);

private:
    std::mutex mutex_;
    std::map<std::int64_t, std::deque<std::pair<std::int64_t, std::size_t>>> uploads_;  // when, how many bytes
};

}  // namespace testshop
