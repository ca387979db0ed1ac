/*
 * Uses Message when it converts to non-empty text, else the fallback; a Message of "" gives the
 * fallback.
 */
#include "AppCore/Network/VLReplyMessage.h"

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::string replyMessage(const Value& reply, const std::string& fallback) {
    Value message = asNSString(reply["Message"]);
    return message.isText() && !message.text().empty() ? message.text() : fallback;
}
