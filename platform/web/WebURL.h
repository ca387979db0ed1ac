#pragma once
// URL text as pages write it: link targets resolved against the page's address the way a
// browser does, with the characters a URL may not carry percent-encoded.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>
#include <string_view>

// The lower-cased scheme of an absolute URL text, or empty when the text has none.
std::string webURLScheme(std::string_view url);

// Spaces, quotes, braces, non-ASCII bytes and stray "%" percent-encoded; tabs and line
// breaks dropped, leading and trailing spaces trimmed (what a browser does to an href).
std::string webEscapeURLText(std::string_view text);

// The text with its %XX escapes decoded (a malformed escape stays as written).
std::string webPercentDecode(std::string_view text);

// The absolute URL text a reference in a page at `base` points to, or empty when it can't
// be resolved (a relative reference in a page that has no hierarchical address).
std::string webResolveURL(std::string_view base, std::string_view reference);

VELMORA_PLATFORM_EXPORT_END
