#pragma once
// Timing curves of animations: how far along an animation is at a fraction of its time.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

enum class CAMediaTimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

// Progress (0...1) at the given fraction of the duration (clamped to 0...1).
double CAMediaTimingProgress(CAMediaTimingFunction function, double fraction);

VELMORA_PLATFORM_EXPORT_END
