/*
 * Converts bytes to lower-case hexadecimal text, two digits per byte with the high half first, and
 * parses such text back, refusing anything that is not whole pairs of hex digits.
 */
#include "HexText.h"

#include <charconv>

namespace testshop {

std::string toHex(const unsigned char* bytes, std::size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

bool fromHex(std::string_view hex, std::vector<unsigned char>& bytes) {
    if (hex.size() % 2) return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto result = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // from_chars stops at the first non-digit, so the pointer check refuses a pair such as
        // "a?" that parsed only one digit.
        if (result.ec != std::errc() || result.ptr != hex.data() + i + 2) return false;
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

}  // namespace testshop
