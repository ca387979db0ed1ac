#pragma once
// The parts of a layer drawn around its content: shadow, background and border.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include "uikit/CGGeometry.h"

struct CALayerState;
typedef struct _cairo cairo_t;

namespace LayerDecorations {
// The bounds outline with the layer's corner radius, in the layer's local space.
void addOutline(cairo_t* cr, CGSize size, CGFloat cornerRadius, CGFloat inset = 0);
void drawShadow(cairo_t* cr, const CALayerState& state);
void drawBackground(cairo_t* cr, const CALayerState& state);
void drawBorder(cairo_t* cr, const CALayerState& state);
}  // namespace LayerDecorations

VELMORA_PLATFORM_EXPORT_END
