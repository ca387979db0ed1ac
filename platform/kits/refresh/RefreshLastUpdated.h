#pragma once
// The time of the last finished pull-down refresh: one for every header of the app, kept
// in user defaults so that it survives restarts.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <optional>
#include <string>

namespace RefreshLastUpdated {

inline constexpr const char* kDefaultsKey = "RefreshHeaderLastUpdatedTime";

std::optional<double> time();
void record(double secondsSince1970);
// "今天 HH:mm" on today's date, "MM-dd HH:mm" earlier this year, else "yyyy-MM-dd HH:mm".
std::string formatted(double time, double now);
// The header's line: "最后更新：<time>", or "最后更新：无记录" before the first refresh.
std::string line(double now);

}  // namespace RefreshLastUpdated

VELMORA_PLATFORM_EXPORT_END
