#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "foundation/DateFormatter.h"
#include "foundation/UnicodeText.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return text.substr(i);
}

// Sign and digits up to the first other character; values beyond the width stop at
// its largest or smallest value.
template <class Integer>
Integer readInteger(std::string_view text) {
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    constexpr auto kMax = std::numeric_limits<Integer>::max();
    constexpr auto kMin = std::numeric_limits<Integer>::min();
    // Accumulate towards the sign's side so that the smallest value fits too.
    Integer result = 0;
    for (char c : text) {
        if (!isDigit(c)) break;
        int digit = c - '0';
        if (negative) {
            if (result < (kMin + digit) / 10) return kMin;
            result = static_cast<Integer>(result * 10 - digit);
        } else {
            if (result > (kMax - digit) / 10) return kMax;
            result = static_cast<Integer>(result * 10 + digit);
        }
    }
    return result;
}

// Optional sign, digits, optional fraction, optional exponent; 0 when the text does not
// begin so.
float readFloat(std::string_view text) {
    text = skipSpace(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t mantissaStart = i, digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expDigits = j;
        while (j < text.size() && isDigit(text[j])) ++j;
        if (j > expDigits) end = j;  // an "e" without digits is not part of the number
    }
    double magnitude = 0;
    auto [ptr, ec] = std::from_chars(text.data() + mantissaStart, text.data() + end, magnitude);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one the exponent's sign says.
        bool tiny = false;
        for (std::size_t k = mantissaStart; k < end; ++k)
            if ((text[k] == 'e' || text[k] == 'E') && k + 1 < end && text[k + 1] == '-') tiny = true;
        magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        return 0;
    }
    (void)ptr;
    if (magnitude > std::numeric_limits<float>::max()) magnitude = std::numeric_limits<double>::infinity();
    float result = static_cast<float>(magnitude);
    return negative ? -result : result;
}

// Sign and zeros skipped; true when the next character is Y, y, T, t or 1 to 9.
bool readBool(std::string_view text) {
    text = skipSpace(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// The text the number rules read: the value's text by asNSString, spared for plain
// whole numbers whose text is their digits.
template <class Result, class Read>
Result readNumberText(const Value& value, Read read) {
    switch (value.kind()) {
        case Value::Kind::Absent:
        case Value::Kind::Null:
        case Value::Kind::Array:
        case Value::Kind::Dictionary: return Result{};
        case Value::Kind::Text: return read(value.text());
        default: return read(asNSString(value).text());
    }
}

// The four date patterns, tried in order, each read at GMT.
Value readDate(const std::string& text) {
    static constexpr std::array<const char*, 4> kPatterns = {
        "yyyy-MM-dd HH:mm:ss z", "yyyy/MM/dd HH:mm:ss z", "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss"};
    // Formatters are costly to make; a thread keeps its four.
    thread_local std::array<std::unique_ptr<NSDateFormatter>, 4> formatters;
    for (std::size_t i = 0; i < kPatterns.size(); ++i) {
        if (!formatters[i]) {
            formatters[i] = std::make_unique<NSDateFormatter>();
            formatters[i]->setDateFormat(kPatterns[i]);
            formatters[i]->setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(0));
        }
        if (Value date = formatters[i]->dateFromString(text)) return date;
    }
    return {};
}

}  // namespace

Value asNSNumber(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null: return Value(0);
        case Value::Kind::Text: return Value(static_cast<long long>(readInteger<std::int64_t>(value.text())));
        case Value::Kind::Integer:
        case Value::Kind::Floating:
        case Value::Kind::Boolean: return value;
        case Value::Kind::Date: return Value(value.dateValue());
        default: return {};
    }
}

Value asNSString(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Absent: return {};
        case Value::Kind::Null: return Value("");
        case Value::Kind::Text: return value;
        case Value::Kind::Data: {
            // ASCII is a subset of UTF-8: bytes that are not UTF-8 are not ASCII either.
            auto& bytes = value.bytes();
            std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return isValidUTF8(text) ? Value(text) : Value();
        }
        default: return Value(value.description());
    }
}

Value asNSDate(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Absent: return {};
        case Value::Kind::Date: return value;
        case Value::Kind::Text: return readDate(value.text());
        default: {
            Value number = asNSNumber(value);
            return Value::date(number ? number.doubleValue() : 0.0);
        }
    }
}

Value asNSData(const Value& value) {
    if (value.isData()) return value;
    if (value.isText()) return Value::data(Bytes(value.text().begin(), value.text().end()));
    return {};
}

Value asNSArray(const Value& value) {
    if (value.isAbsent() || value.isArray()) return value;
    return Value::array({value});
}

Value asNSMutableArray(const Value& value) { return value.isArray() && value.isMutable() ? value : Value(); }

Value asNSDictionary(const Value& value) { return value.isDictionary() ? value : Value(); }

Value asNSMutableDictionary(const Value& value) {
    if (!value.isDictionary()) return {};
    return value.isMutable() ? value : value.mutableCopy();
}

std::int64_t asInteger(const Value& value) {
    if (value.isInteger() || value.isBoolean()) return value.integerValue();
    return readNumberText<std::int64_t>(value, [](std::string_view t) { return readInteger<std::int64_t>(t); });
}

std::int32_t asInt(const Value& value) {
    if (value.isBoolean()) return value.boolValue() ? 1 : 0;
    return readNumberText<std::int32_t>(value, [](std::string_view t) { return readInteger<std::int32_t>(t); });
}

float asFloat(const Value& value) {
    return readNumberText<float>(value, [](std::string_view t) { return readFloat(t); });
}

bool asBool(const Value& value) {
    if (value.isInteger() || value.isBoolean()) return value.integerValue() != 0;
    return readNumberText<bool>(value, [](std::string_view t) { return readBool(t); });
}
