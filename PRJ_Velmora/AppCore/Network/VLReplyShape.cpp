/*
 * Reports kind and size only, tested in the order absent, null, object, list, text, number; a
 * three-item array gives "a list of 3".
 */
#include "AppCore/Network/VLReplyShape.h"

std::string replyShape(const Value& value) {
    if (value.isAbsent()) return "nothing";
    if (value.isNull()) return "null";
    if (value.isDictionary()) return "an object of " + std::to_string(value.count()) + " keys";
    if (value.isArray()) return "a list of " + std::to_string(value.count());
    if (value.isText()) return "a text of " + std::to_string(value.text().size()) + " bytes";
    if (value.isNumber()) return "a number";
    return "a value of another kind";
}
