#pragma once
// A layer that frosts what lies under it, as a translucent bar does: the compositor blurs
// the frame's pixels under the layer by about the radius, in points, then draws the layer
// over them. Kept beside the layer; a change redraws it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

class CALayer;

double backdropBlurRadius(const CALayer& layer);
// 0 or less, or not a number: none; at most 100.
void setBackdropBlurRadius(CALayer& layer, double radius);

VELMORA_PLATFORM_EXPORT_END
