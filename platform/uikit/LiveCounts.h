#pragma once
// How many views and view controllers (boards) are alive in the process now: a board that
// goes when popped takes its views with it, one kept past it shows in these counts.

#include <map>
#include <string>

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

namespace LiveCounts {
long views();
long boards();
// The live ones by class, and for views also by the class of the top of the tree each
// hangs in ("-" when that top is in no window): what grows, and who keeps it.
std::map<std::string, long> viewsByClass();
std::map<std::string, long> viewsByTree();
std::map<std::string, long> boardsByClass();
}  // namespace LiveCounts

VELMORA_PLATFORM_EXPORT_END
