#pragma once
// What a reply's value is, in a few words for a log line ("a list of 3", "a text"), so a
// refused reply can be told without pasting the reply itself into the log.

#include <string>

#include "foundation/Value.h"

std::string replyShape(const Value& value);
