#pragma once
// The current locale and text collation.
//
// The current locale is the one the user would have chosen on the phone. It starts as
// the environment variable VELMORA_LOCALE, else "zh_CN" (the shop's market), and can
// be changed at run time. Collation follows ICU's rules for the locale.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>
#include <string_view>

enum class NSComparisonResult { Ascending = -1, Same = 0, Descending = 1 };

class NSLocale {
public:
    static std::string currentLocaleIdentifier();
    static void setCurrentLocaleIdentifier(const std::string& identifier);
};

// Compares two UTF-8 texts by the collation of a locale (the current one when empty).
NSComparisonResult localizedCompare(std::string_view a, std::string_view b, const std::string& locale = {});
// A strict weak ordering for std::sort by the current locale's collation.
struct LocalizedLess {
    bool operator()(std::string_view a, std::string_view b) const {
        return localizedCompare(a, b) == NSComparisonResult::Ascending;
    }
};

VELMORA_PLATFORM_EXPORT_END
