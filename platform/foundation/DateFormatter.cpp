/*
 * Backs NSTimeZone and NSDateFormatter with ICU. A time zone is kept as an identifier, and each
 * query builds an ICU zone from it. The process default comes from VELMORA_TIMEZONE or the host's
 * zone on first use, and can be replaced under a mutex. A formatter keeps its pattern, zone,
 * locale and leniency, and builds its ICU formatter on first use; each setter discards it, so the
 * next format or parse rebuilds it with the new settings.
 */
#include "foundation/DateFormatter.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "foundation/Locale.h"
#include "foundation/Log.h"

namespace {
struct DefaultZone {
    std::mutex mutex;
    std::string identifier;
};
DefaultZone& defaultZone() {
    // Made once, on first use, and never freed; the environment variable, when set and not empty,
    // wins over the host's zone.
    static DefaultZone* zone = [] {
        auto* made = new DefaultZone();
        if (const char* env = std::getenv("VELMORA_TIMEZONE"); env && *env) {
            made->identifier = env;
        } else {
            std::unique_ptr<icu::TimeZone> system(icu::TimeZone::detectHostTimeZone());
            icu::UnicodeString id;
            system->getID(id);
            id.toUTF8String(made->identifier);
        }
        return made;
    }();
    return *zone;
}

icu::TimeZone* makeZone(const std::string& identifier) {
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier));
}
}  // namespace

// ---------------------------------------------------------------------------
// NSTimeZone

NSTimeZone NSTimeZone::timeZoneForSecondsFromGMT(int seconds) {
    int minutes = std::abs(seconds) / 60;
    char buffer[32];
    // Written as GMT, a sign, hours and minutes: -19800 seconds gives 330 minutes, so the name is
    // GMT-05:30. Seconds beyond a whole minute are dropped.
    std::snprintf(buffer, sizeof buffer, "GMT%c%02d:%02d", seconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return NSTimeZone(seconds == 0 ? "GMT" : buffer);
}

NSTimeZone NSTimeZone::defaultTimeZone() {
    auto& zone = defaultZone();
    std::lock_guard lock(zone.mutex);
    return NSTimeZone(zone.identifier);
}

void NSTimeZone::setDefaultTimeZone(const NSTimeZone& zone) {
    auto& d = defaultZone();
    std::lock_guard lock(d.mutex);
    d.identifier = zone.name();
}

int NSTimeZone::secondsFromGMTForDate(double secondsSince1970) const {
    std::unique_ptr<icu::TimeZone> zone(makeZone(identifier_));
    std::int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU works in milliseconds, and false treats the date as UTC. raw is the standard offset and
    // dst the daylight-saving part; their sum is turned back into seconds.
    zone->getOffset(secondsSince1970 * 1000.0, false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

bool NSTimeZone::isKnown() const {
    std::unique_ptr<icu::TimeZone> zone(makeZone(identifier_));
    // An identifier ICU cannot resolve yields its unknown zone, so this comparison tells whether
    // the name was recognised.
    return *zone != icu::TimeZone::getUnknown();
}

// ---------------------------------------------------------------------------
// NSDateFormatter

struct NSDateFormatter::ICUFormat {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

NSDateFormatter::NSDateFormatter()
    : zone_(NSTimeZone::defaultTimeZone()), locale_(NSLocale::currentLocaleIdentifier()) {}

NSDateFormatter::~NSDateFormatter() = default;

void NSDateFormatter::setDateFormat(std::string pattern) {
    pattern_ = std::move(pattern);
    format_.reset();
}

void NSDateFormatter::setTimeZone(NSTimeZone zone) {
    zone_ = std::move(zone);
    format_.reset();
}

void NSDateFormatter::setLocale(std::string identifier) {
    locale_ = std::move(identifier);
    format_.reset();
}

void NSDateFormatter::setLenient(bool lenient) {
    lenient_ = lenient;
    format_.reset();
}

NSDateFormatter::ICUFormat& NSDateFormatter::format() const {
    if (format_) return *format_;
    // The holder is made before the ICU formatter, so an unusable pattern leaves an empty holder
    // cached. Later calls return it at once without logging again, until a setter resets it.
    format_ = std::make_unique<ICUFormat>();
    UErrorCode status = U_ZERO_ERROR;
    auto made = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_),
                                                        icu::Locale(locale_.c_str()), status);
    if (U_FAILURE(status)) {
        NSLog("NSDateFormatter: pattern \"%s\" is not usable (%s)", pattern_.c_str(), u_errorName(status));
        return *format_;
    }
    made->adoptTimeZone(makeZone(zone_.name()));
    made->setLenient(lenient_);
    format_->format = std::move(made);
    return *format_;
}

std::string NSDateFormatter::stringFromDate(double secondsSince1970) const {
    auto& f = format();
    if (!f.format) return {};
    icu::UnicodeString out;
    f.format->format(secondsSince1970 * 1000.0, out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::string NSDateFormatter::stringFromDate(const Value& date) const {
    return date.isDate() ? stringFromDate(date.dateValue()) : std::string();
}

Value NSDateFormatter::dateFromString(std::string_view text) const {
    auto& f = format();
    // Empty text, or an unusable pattern, parses to an empty Value.
    if (!f.format || text.empty()) return {};
    auto input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    UDate millis = f.format->parse(input, position);
    // Parsing must consume the whole string: any leftover character, such as a trailing space,
    // makes the result empty.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return {};
    return Value::date(millis / 1000.0);
}
