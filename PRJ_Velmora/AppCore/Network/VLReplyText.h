#pragma once
// A text field of a shop reply, read leniently: a number gives its text, null gives "",
// a missing key (or a value with no text form) gives nothing.

#include <optional>
#include <string>

#include "foundation/Value.h"

std::optional<std::string> optionalReplyText(const Value& value);
