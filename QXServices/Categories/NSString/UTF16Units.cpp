/*
 * Converts between UTF-8 and UTF-16 with ICU's substituting converters, writing into buffers sized
 * for the worst case. The result is empty when ICU still reports a failure.
 */
#include "QXServices/Categories/NSString/UTF16Units.h"

#include <unicode/ustring.h>

std::u16string utf16Units(std::string_view utf8) {
    // One unit per UTF-8 byte is the most the input can need. With no room left for a terminator,
    // ICU only warns.
    std::u16string units(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    units.resize(static_cast<std::size_t>(length));
    return units;
}

std::string utf8FromUnits(std::u16string_view units) {
    // Three bytes per unit covers the worst case.
    std::string out(units.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, units.data(),
                       static_cast<int32_t>(units.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}
