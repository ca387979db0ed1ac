/*
 * Fields are read through asNSString. optionalReplyText gives nothing when no text results. The
 * number readers pass the text through shownNumberText, and the optional one keeps nothing as
 * nothing.
 */
#include "AppCore/Network/VLReplyText.h"

#include "AppCore/Base/VLAmount.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::optional<std::string> optionalReplyText(const Value& value) {
    Value text = asNSString(value);
    if (!text.isText()) return std::nullopt;
    return text.text();
}

std::string replyNumberText(const Value& value) { return shownNumberText(asNSString(value).text()); }

std::optional<std::string> optionalReplyNumber(const Value& value) {
    auto text = optionalReplyText(value);
    if (!text) return text;
    return shownNumberText(*text);
}
