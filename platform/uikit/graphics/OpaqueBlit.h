#pragma once
// An opaque bitmap laid 1:1 on whole pixels of an image surface is a copy of rows: done
// here straight into the surface's memory, within the clip, instead of through cairo's
// compositing, whose set-up per draw costs more than copying a list row's picture.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// Copies `opaque` (an RGB24 image surface) with its top left corner at (x, y) in the
// context's user space, which must map onto the target's pixels one to one (a translation
// at most). Answers false, having drawn nothing, wherever cairo has to draw it: another
// format or mapping, a clip that is not a list of whole-pixel rectangles, an operator
// other than over or source, a target that is not an image surface.
bool blitOpaqueBitmap(cairo_t* cr, cairo_surface_t* opaque, int x, int y);

VELMORA_PLATFORM_EXPORT_END
