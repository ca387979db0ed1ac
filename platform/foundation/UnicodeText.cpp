/*
 * Walks UTF-8 text one code point at a time with ICU's U8_NEXT, which steps past an ill-formed
 * sequence and reports it as a negative value.
 */
#include "foundation/UnicodeText.h"

#include <cstdint>

#include <unicode/utf8.h>

bool isValidUTF8(std::string_view text) {
    std::int32_t i = 0, length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::int32_t i = 0, length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        // A negative value from a broken sequence is not above 0xFFFF, so it counts as one unit.
        units += (c > 0xFFFF) ? 2 : 1;
    }
    return units;
}

std::size_t utf8OffsetForUTF16Index(std::string_view text, std::size_t index) {
    std::size_t units = 0;
    std::int32_t i = 0, length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        std::int32_t start = i;
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        units += (c > 0xFFFF) ? 2 : 1;
        if (units > index) return static_cast<std::size_t>(start);
    }
    return text.size();
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // Backs up over continuation bytes so the cut falls on a lead byte; text[cut] is the first
    // byte left out.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}
