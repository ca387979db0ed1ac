#pragma once
// A text field of a shop reply, read leniently: a number gives its text, null gives "",
// a missing key (or a value with no text form) gives nothing.

#include <optional>
#include <string>

#include "foundation/Value.h"

std::optional<std::string> optionalReplyText(const Value& value);

// A price or count field: its text as the shop wrote it, except a number that is not
// finite ("NaN", "inf", "1e400"), which reads as "" (shown as none, 0 in a sum).
std::string replyNumberText(const Value& value);
std::optional<std::string> optionalReplyNumber(const Value& value);
