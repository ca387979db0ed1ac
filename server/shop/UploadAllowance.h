#pragma once
// How many bytes of pictures one customer may upload in a minute and in a day, and how many
// pictures in a day, so that a signed-in client cannot fill the shop's disk or use up its
// inodes. The minute is the last 60 seconds of the shop's clock; the day is the calendar day
// in China time, so a day's allowance comes back at midnight there. Kept in memory, a few
// counts a customer: the bytes of each second of the last minute that had uploads (at most
// 60 such seconds) and the day's totals; a customer is forgotten once both have lapsed. A
// restart starts every count afresh.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ExpiringTable.h"

namespace testshop {

class UploadAllowance {
public:
    enum class Verdict { Taken, MinuteFull, DayFull };

    UploadAllowance(std::size_t bytesPerMinute, std::size_t bytesPerDay, std::size_t picturesPerDay);

    // Whether these pictures of these bytes fit the customer's allowance now; counts them
    // when they do. A day spent is told before a minute spent: waiting a minute would not help.
    Verdict take(std::int64_t cusNo, std::size_t bytes, std::size_t pictures, std::int64_t now);
    // Pictures taken at takenAt that were not stored after all no longer count.
    void giveBack(std::int64_t cusNo, std::size_t bytes, std::size_t pictures, std::int64_t takenAt);
    // Customers whose counts have not lapsed yet.
    std::size_t remembered();

private:
    struct Counts {
        std::vector<std::pair<std::int64_t, std::size_t>> lastMinute;  // second, bytes; oldest first
        std::int64_t day = 0;
        std::size_t dayBytes = 0;
        std::size_t dayPictures = 0;
    };

    const std::size_t bytesPerMinute_, bytesPerDay_, picturesPerDay_;
    std::mutex mutex_;
    ExpiringTable<Counts> counts_;  // by customer number
};

}  // namespace testshop
