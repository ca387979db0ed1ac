#pragma once
// Amounts and counts from a reply as the app computes with them: whatever a reply holds,
// no sum shows "nan" or wraps round into a negative count.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

// A price or fee written as text; one that is no finite number counts as 0.
inline double amountOf(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

// The text itself when it is a finite number, else "" (shown as no price rather than
// "NaN" or "inf").
inline std::string amountText(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(value) ? text : std::string();
}

// a + b, held at the ends of the range instead of wrapping round.
inline std::int64_t addCounts(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
