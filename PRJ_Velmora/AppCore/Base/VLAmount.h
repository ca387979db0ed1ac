#pragma once
// Amounts and counts from a reply as the app shows and computes with them: whatever a
// reply holds, nothing shows "nan" or "inf", and no sum shows one or wraps round into a
// negative count.

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

// A price or fee written as text, read by its leading number as sums read it; one that is
// no finite number counts as 0.
inline double amountOf(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

// The same in single precision, as the goods page makes its total; one past that range
// counts as 0 too.
inline float floatAmountOf(const std::string& text) {
    const float value = std::strtof(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

// Whether the whole text is a number that is not finite: "NaN", "inf", "-inf", or one past
// the range such as "1e400".
inline bool isNonFiniteNumber(const std::string& text) {
    const char* begin = text.c_str();
    const char* last = begin + text.size();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || std::isfinite(value)) return false;
    while (end < last && std::isspace(static_cast<unsigned char>(*end))) ++end;
    return end == last;
}

// A price or count as the shop wrote it ("1.2万", "¥99", "面议" alike), except a number that
// is not finite, which is shown as none ("").
inline std::string shownNumberText(const std::string& text) { return isNonFiniteNumber(text) ? std::string() : text; }

// A sum for showing: one past the range is no amount, so 0.
inline double shownSum(double sum) { return std::isfinite(sum) ? sum : 0; }

// a + b, held at the ends of the range instead of wrapping round.
inline std::int64_t addCounts(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
