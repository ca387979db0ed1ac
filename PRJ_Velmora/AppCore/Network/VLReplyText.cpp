#include "AppCore/Network/VLReplyText.h"

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::optional<std::string> optionalReplyText(const Value& value) {
    Value text = asNSString(value);
    if (!text.isText()) return std::nullopt;
    return text.text();
}
