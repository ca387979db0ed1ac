#pragma once
// When frames reach the screen, for the launch benchmark: with VELMORA_FRAME_TIMES naming
// a file, each noted event appends "<name> <monotonic ns> <process processor-time ns>
// <main thread's processor-time ns>" to it (noted on the main thread). Without it, nothing
// is written.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

namespace FrameTimes {
void note(const char* name);
}

VELMORA_PLATFORM_EXPORT_END
