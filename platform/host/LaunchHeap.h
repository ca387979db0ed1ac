#pragma once
// Sets up the process's heap for an app's start: called once, first thing, before the
// app makes its windows.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

void prepareLaunchHeap();

VELMORA_PLATFORM_EXPORT_END
