#pragma once
// Character codes of a text, counted in UTF-16 code units as the platform counts them.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <cstdint>

#include "foundation/Value.h"

// One number per UTF-16 code unit, in order (none for no text).
Value asciiCodesWithString(const Value& text);
// The value of the first UTF-16 code unit; 0 for the empty text or no text.
std::int32_t asciiCodeWithFirstLetterOfString(const Value& text);

QXSERVICES_EXPORT_END
