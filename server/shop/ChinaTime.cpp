/*
 * Shifts Unix seconds by eight hours and reads the result as UTC, so no answer here depends on the
 * machine's own time zone.
 */
#include "ChinaTime.h"

#include <ctime>

namespace testshop {

namespace {
constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kChinaOffset = 8 * 3600;
}  // namespace

std::string chinaTimeText(std::int64_t seconds, const char* format) {
    std::time_t shifted = static_cast<std::time_t>(seconds + kChinaOffset);
    std::tm moment{};
    gmtime_r(&shifted, &moment);
    char text[64];
    return std::strftime(text, sizeof text, format, &moment) ? text : "";
}

std::int64_t chinaDay(std::int64_t seconds) {
    auto local = seconds + kChinaOffset;
    // Floors rather than truncates: a local time of -1 gives day -1, not day 0.
    return local / kDay - (local % kDay < 0 ? 1 : 0);
}

std::int64_t startOfChinaDay(std::int64_t day) { return day * kDay - kChinaOffset; }

}  // namespace testshop
