/*
 * Counts each customer's picture uploads against a sliding minute and a China calendar day, in an
 * ExpiringTable keyed by the customer number as text. take() sweeps lapsed entries, moves the
 * customer's counts out, prunes and resets them, decides, then stores them back with the time they
 * lapse, or erases them when nothing is left to remember. giveBack() undoes an earlier take in
 * place. A single mutex guards both methods.
 */
#include "UploadAllowance.h"

#include <algorithm>
#include <limits>

#include "ChinaTime.h"

namespace testshop {

namespace {

constexpr std::int64_t kMinute = 60;

}  // namespace

UploadAllowance::UploadAllowance(std::size_t bytesPerMinute, std::size_t bytesPerDay, std::size_t picturesPerDay)
    : bytesPerMinute_(bytesPerMinute),
      bytesPerDay_(bytesPerDay),
      picturesPerDay_(picturesPerDay),
      counts_(std::numeric_limits<std::size_t>::max()) {}

UploadAllowance::Verdict UploadAllowance::take(std::int64_t cusNo, std::size_t bytes, std::size_t pictures,
                                               std::int64_t now) {
    const auto key = std::to_string(cusNo);
    std::lock_guard lock(mutex_);
    // Sweeping first means a customer whose counts have lapsed starts afresh.
    counts_.sweep(now);
    Counts* known = counts_.find(key);
    Counts counts = known ? std::move(*known) : Counts{};
    auto& minute = counts.lastMinute;
    // Seconds at or before now minus 60 are dropped: at now = 1000, second 940 goes and 941 stays.
    std::erase_if(minute, [&](const auto& second) { return second.first <= now - kMinute; });
    // The first take of a new China day resets both day totals.
    if (counts.day != chinaDay(now)) {
        counts.day = chinaDay(now);
        counts.dayBytes = 0;
        counts.dayPictures = 0;
    }
    std::size_t minuteBytes = 0;
    for (auto& [second, taken] : minute) minuteBytes += taken;
    Verdict verdict = Verdict::Taken;
    // The day check wins: with a day limit of 100, 90 bytes counted and 20 asked, the answer is
    // DayFull even if the minute is also full.
    if (counts.dayBytes + bytes > bytesPerDay_ || counts.dayPictures + pictures > picturesPerDay_)
        verdict = Verdict::DayFull;
    else if (minuteBytes + bytes > bytesPerMinute_)
        verdict = Verdict::MinuteFull;
    if (verdict == Verdict::Taken) {
        counts.dayBytes += bytes;
        counts.dayPictures += pictures;
        // A clock set back counts with the latest second, which lapses last.
        if (!minute.empty() && minute.back().first >= now)
            minute.back().second += bytes;
        else
            minute.emplace_back(now, bytes);
    }
    // A refused take can leave nothing counted, and then the entry is dropped rather than kept.
    const bool dayCounted = counts.dayBytes || counts.dayPictures;
    if (minute.empty() && !dayCounted) {
        if (known) counts_.erase(key);
        return verdict;
    }
    // The entry lives until the later of 60 seconds after its newest second and the next China
    // midnight when day totals are counted; e.g. a last upload at 1000 with nothing counted for
    // the day lapses at 1060.
    auto lapses = std::max(minute.empty() ? now : minute.back().first + kMinute,
                           dayCounted ? startOfChinaDay(counts.day + 1) : now);
    counts_.keep(key, lapses) = std::move(counts);
    return verdict;
}

void UploadAllowance::giveBack(std::int64_t cusNo, std::size_t bytes, std::size_t pictures, std::int64_t takenAt) {
    std::lock_guard lock(mutex_);
    auto* counts = counts_.find(std::to_string(cusNo));
    // A customer already forgotten has nothing to give back.
    if (!counts) return;
    // Day totals are reduced only when takenAt falls on the day still counted; subtraction stops
    // at zero.
    if (counts->day == chinaDay(takenAt)) {
        counts->dayBytes -= std::min(bytes, counts->dayBytes);
        counts->dayPictures -= std::min(pictures, counts->dayPictures);
    }
    // The bytes were counted with their second, or with a later one if the clock was set back.
    for (auto& [second, taken] : counts->lastMinute)
        if (second >= takenAt) {
            taken -= std::min(bytes, taken);
            break;
        }
}

std::size_t UploadAllowance::remembered() {
    std::lock_guard lock(mutex_);
    return counts_.size();
}

}  // namespace testshop
