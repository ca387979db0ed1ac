#pragma once
// Dates as text: Unicode date patterns ("yyyy-MM-dd HH:mm:ss z") in a time zone and a
// locale, formatted and read with ICU. Dates are seconds since 1970 (UTC), as in
// Value::date.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <string_view>

#include "foundation/Value.h"

// A time zone by its identifier: "GMT", "UTC", "Asia/Shanghai", "GMT+08:00".
class NSTimeZone {
public:
    explicit NSTimeZone(std::string identifier) : identifier_(std::move(identifier)) {}
    static NSTimeZone timeZoneWithName(const std::string& name) { return NSTimeZone(name); }
    static NSTimeZone timeZoneForSecondsFromGMT(int seconds);
    // The zone dates are shown in unless a formatter says otherwise: VELMORA_TIMEZONE,
    // else the system's zone; settable.
    static NSTimeZone defaultTimeZone();
    static void setDefaultTimeZone(const NSTimeZone& zone);

    const std::string& name() const { return identifier_; }
    int secondsFromGMTForDate(double secondsSince1970) const;
    bool isKnown() const;  // ICU knows the identifier

private:
    std::string identifier_;
};

class NSDateFormatter {
public:
    NSDateFormatter();
    ~NSDateFormatter();
    NSDateFormatter(const NSDateFormatter&) = delete;
    NSDateFormatter& operator=(const NSDateFormatter&) = delete;

    const std::string& dateFormat() const { return pattern_; }
    void setDateFormat(std::string pattern);
    const NSTimeZone& timeZone() const { return zone_; }
    void setTimeZone(NSTimeZone zone);
    const std::string& localeIdentifier() const { return locale_; }
    void setLocale(std::string identifier);
    // Strict by default: the text must match the pattern field by field.
    bool isLenient() const { return lenient_; }
    void setLenient(bool lenient);

    std::string stringFromDate(double secondsSince1970) const;
    std::string stringFromDate(const Value& date) const;  // the empty text for anything but a date
    // A date when the whole text reads by the pattern, else the absent value.
    Value dateFromString(std::string_view text) const;

private:
    struct ICUFormat;
    ICUFormat& format() const;
    std::string pattern_;
    NSTimeZone zone_;
    std::string locale_;
    bool lenient_ = false;
    mutable std::unique_ptr<ICUFormat> format_;  // made on first use after a change
};

VELMORA_PLATFORM_EXPORT_END
