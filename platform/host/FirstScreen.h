#pragma once
// Without a display: the app runs until its first screen has settled (replies in, the
// launch overlay gone), and that screen is written to a PNG.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

#include "host/WindowHostOptions.h"

class Renderer;

// Prints why there is no window, then settles and writes the screen; answers the exit code.
// On a manual clock the settle seconds pass at once; on the system clock they are waited.
int writeFirstScreen(const std::string& why, const WindowHostOptions& options, Renderer& renderer);

VELMORA_PLATFORM_EXPORT_END
