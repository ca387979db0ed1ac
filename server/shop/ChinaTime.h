#pragma once
// The shop keeps and shows its times and calendar days in China time (UTC+8, without
// daylight saving): order numbers and times, coupon and review dates, group-buy times and
// the day's upload allowance.

#include <cstdint>
#include <string>

namespace testshop {

// The time as strftime's format writes it in China time.
std::string chinaTimeText(std::int64_t seconds, const char* format);
// The China-time calendar day of a time, counted from 1970, and when a day begins.
std::int64_t chinaDay(std::int64_t seconds);
std::int64_t startOfChinaDay(std::int64_t day);

}  // namespace testshop
