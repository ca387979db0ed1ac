/*
 * Turns text into UTF-16 code-unit numbers.
 */
#include "QXServices/Categories/NSNumber/NSNumber+ASCII.h"

#include "QXServices/Categories/NSString/UTF16Units.h"

Value asciiCodesWithString(const Value& text) {
    std::vector<Value> codes;
    // One number per code unit, so a character outside the basic plane gives two numbers, its
    // surrogate pair.
    for (char16_t unit : utf16Units(text.text())) codes.emplace_back(static_cast<int>(unit));
    return Value::array(std::move(codes));
}

std::int32_t asciiCodeWithFirstLetterOfString(const Value& text) {
    if (!text.isText()) return 0;
    auto units = utf16Units(text.text());
    return units.empty() ? 0 : static_cast<std::int32_t>(units.front());
}
