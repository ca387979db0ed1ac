#pragma once
// The default look of HTML elements before a page's own styles apply.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

extern const char* const kWebUserAgentStyleSheet;

VELMORA_PLATFORM_EXPORT_END
