#pragma once
// The text to show for a refused reply: the envelope's Message, or the fallback when it
// carries none.

#include <string>

#include "foundation/Value.h"

std::string replyMessage(const Value& reply, const std::string& fallback);
