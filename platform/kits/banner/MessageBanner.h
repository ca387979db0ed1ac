#pragma once
// A short message that slides in at the top of the screen over the navigation bar, stays
// a moment and slides away; touches pass through it. A new message replaces
// the one shown.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

class MessageBanner {
public:
    static constexpr double kSlideDuration = 0.25;
    static constexpr double kShownDuration = 2.0;
    static constexpr double kHeight = 64;

    static void show(const std::string& message);
    static void dismiss();
    // What is on screen now; empty when nothing is.
    static bool isVisible();
    static std::string message();
};

VELMORA_PLATFORM_EXPORT_END
