#pragma once
// Hides a navigation bar's background and hairline so what lies under the bar shows
// through (a header picture, a page's own top), and brings back the look it had.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

class UINavigationBar;

void setBackgroundHidden(UINavigationBar& bar, bool hidden);
bool isBackgroundHidden(const UINavigationBar& bar);

VELMORA_PLATFORM_EXPORT_END
