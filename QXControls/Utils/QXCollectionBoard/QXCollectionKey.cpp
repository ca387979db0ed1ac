/*
 * Converts between an item index and its decimal key. Reading is lenient and clamps overflowing
 * digits to the int64 range.
 */
#include "QXControls/Utils/QXCollectionBoard/QXCollectionKey.h"

#include <charconv>
#include <cctype>
#include <limits>

std::string QXCollectionKeyForIndex(std::int64_t index) { return std::to_string(index); }

std::int64_t QXCollectionIndexForKey(const std::string& key) {
    const char* p = key.data();
    const char* end = p + key.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    // The sign is taken here and applied after the digits are read, so '+' is accepted too; for
    // example " -12abc" reads -12.
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::int64_t value = 0;
    auto result = std::from_chars(p, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too many digits: the nearest value that fits.
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    // Text with no digits after the optional sign reads 0.
    if (result.ec != std::errc()) return 0;
    return negative ? -value : value;
}
