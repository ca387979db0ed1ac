#pragma once
// Reading the query of a URL that another app opened this one with.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>
#include <string_view>

#include "foundation/Value.h"

// key=value pairs as a dictionary of texts, keys and values percent-decoded; a later key
// replaces an earlier one, a key without "=" has the empty text. A plus sign stays a plus.
Value URLQueryItems(std::string_view query);
// The text with every %XX escape decoded (a malformed escape stays as written).
std::string URLPercentDecoded(std::string_view text);

VELMORA_PLATFORM_EXPORT_END
