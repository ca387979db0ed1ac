/*
 * Keeps one time in user defaults and turns it into the header's text, choosing how much of the
 * date to show by comparing formatted strings of the stored time and of now.
 */
#include "kits/refresh/RefreshLastUpdated.h"

#include "foundation/DateFormatter.h"
#include "foundation/UserDefaults.h"
#include "foundation/Value.h"

namespace RefreshLastUpdated {

namespace {
std::string format(const char* pattern, double time) {
    NSDateFormatter formatter;
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(time);
}
}  // namespace

// A stored date or any number is accepted, so the double written by record reads back; anything
// else counts as no record.
std::optional<double> time() {
    Value stored = NSUserDefaults::standardUserDefaults().objectForKey(kDefaultsKey);
    if (stored.kind() == Value::Kind::Date) return stored.dateValue();
    if (stored.isNumber()) return stored.doubleValue();
    return std::nullopt;
}

void record(double secondsSince1970) {
    NSUserDefaults::standardUserDefaults().setDouble(secondsSince1970, kDefaultsKey);
}

std::string formatted(double time, double now) {
    // Today means the same calendar day, not only the same day of the month.
    if (format("yyyy-MM-dd", time) == format("yyyy-MM-dd", now)) return "今天 " + format("HH:mm", time);
    // Same year but another day drops the year and the "今天" prefix.
    if (format("yyyy", time) == format("yyyy", now)) return format("MM-dd HH:mm", time);
    return format("yyyy-MM-dd HH:mm", time);
}

// Without a stored time the line ends in "无记录" rather than a date.
std::string line(double now) {
    auto last = time();
    return std::string("最后更新：") + (last ? formatted(*last, now) : std::string("无记录"));
}

}  // namespace RefreshLastUpdated
