#pragma once
// How many views and view controllers (boards) are alive in the process now: a board that
// goes when popped takes its views with it, one kept past it shows in these counts.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

namespace LiveCounts {
long views();
long boards();
}  // namespace LiveCounts

VELMORA_PLATFORM_EXPORT_END
