#pragma once
// The platform's numeric text comparison: runs of digits compare by their value, other
// characters one by one, and a text that is the beginning of the other is the smaller.
// "1.2.7" < "1.2.10", "2.0" < "2.0.1".

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string_view>

// -1, 0 or 1, as the first text is ordered before, with or after the second.
int compareNumeric(std::string_view a, std::string_view b);

VELMORA_PLATFORM_EXPORT_END
