#pragma once
// The frosted look of a translucent bar: what was drawn under a layer, blurred in place.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include "uikit/CGGeometry.h"

typedef struct _cairo cairo_t;

// Blurs the frame's pixels under the rectangle (0, 0, size) of the context's user space by
// about `radius` points (a Gaussian of a third of it, down to one pixel). Only pixels under
// the rectangle are read and written, so the result depends on nothing drawn outside it;
// the context's clip applies. Frames that are not image surfaces are left as they are.
void blurBackdrop(cairo_t* cr, CGSize size, double radius);

VELMORA_PLATFORM_EXPORT_END
