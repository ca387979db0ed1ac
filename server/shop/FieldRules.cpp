/*
 * Checks and converts request fields: phone numbers, password lengths measured in UTF-16 units
 * through ICU, cut points in UTF-8 that never split a code point, masked phones, and strictly
 * decimal numbers. Each function keeps no state.
 */
#include "FieldRules.h"

#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace testshop {

bool isPhoneNumber(const std::string& text) {
    return text.size() == 11 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::optional<std::int32_t> utf16Length(const std::string& text) {
    if (text.empty()) return 0;
    UErrorCode status = U_ZERO_ERROR;
    int32_t units = 0;
    // With a null buffer ICU only measures the text, and it reports U_BUFFER_OVERFLOW_ERROR as the
    // normal outcome. Any other failure, such as ill-formed UTF-8, yields nothing. For example,
    // "密码" measures 2 units.
    u_strFromUTF8(nullptr, 0, &units, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    return units;
}

std::size_t leadingCharactersSize(const std::string& text, std::size_t characters) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t end = 0;
    for (std::size_t counted = 0; counted < characters && end < size; ++counted) U8_FWD_1(bytes, end, size);
    return end;
}

bool isPasswordLengthValid(const std::string& password) {
    auto units = utf16Length(password);
    return units && *units >= 6 && *units <= 12;
}

std::string maskedPhone(const std::string& phone) {
    // "13812345678" becomes "138****5678": the first three bytes, four stars, then everything from
    // the eighth byte on. Texts shorter than 8 bytes come back unchanged.
    if (phone.size() < 8) return phone;
    return phone.substr(0, 3) + "****" + phone.substr(7);
}

std::optional<std::int64_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t number = 0;
    auto* end = text->data() + text->size();
    auto result = std::from_chars(text->data(), end, number);
    // from_chars takes no leading space or plus sign, and any leftover text fails the end check.
    // So "12a" and " 12" give nothing, as do values outside int64.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return number;
}

std::optional<std::int64_t> customerNumber(const std::optional<std::string>& text) {
    auto number = wholeNumber(text);
    if (!number || *number <= 0) return std::nullopt;
    return number;
}

}  // namespace testshop
