#pragma once
// A text field of a shop reply, read leniently: a number gives its text, null gives "",
// a missing key (or a value with no text form) gives nothing.

#include <optional>
#include <string>

#include "foundation/Value.h"

std::optional<std::string> optionalReplyText(const Value& value);

// A price field: its text when it reads as a finite number, else "" ("NaN", "inf" or words
// are no price to show).
std::string replyAmountText(const Value& value);
std::optional<std::string> optionalReplyAmount(const Value& value);
// A count field as a whole number, held within 64 bits ("1e300" is no count to show);
// a text that reads as no number is kept as it is.
std::optional<std::string> optionalReplyCount(const Value& value);
