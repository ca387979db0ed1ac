#include "AppCore/Network/VLReplyText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "AppCore/Base/VLAmount.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::optional<std::string> optionalReplyText(const Value& value) {
    Value text = asNSString(value);
    if (!text.isText()) return std::nullopt;
    return text.text();
}

std::string replyAmountText(const Value& value) { return amountText(asNSString(value).text()); }

std::optional<std::string> optionalReplyAmount(const Value& value) {
    auto text = optionalReplyText(value);
    if (!text) return text;
    return amountText(*text);
}

std::optional<std::string> optionalReplyCount(const Value& value) {
    auto text = optionalReplyText(value);
    if (!text) return text;
    char* end = nullptr;
    const double number = std::strtod(text->c_str(), &end);
    if (end == text->c_str()) return text;
    if (std::isnan(number)) return std::string();
    constexpr double kLimit = 9223372036854775807.0;
    if (number >= kLimit) return std::to_string(std::numeric_limits<std::int64_t>::max());
    if (number <= -kLimit) return std::to_string(std::numeric_limits<std::int64_t>::min());
    return std::to_string(static_cast<std::int64_t>(number));
}
