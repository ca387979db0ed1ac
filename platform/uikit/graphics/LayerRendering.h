#pragma once
// Drawing a layer tree into a context, as renderInContext does for captures and
// screenshots. The renderer installs itself here when it loads, so the view layer can
// capture views without depending on the renderer.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>

class CALayer;
class CGContext;

using LayerRenderFunction = std::function<void(CALayer& layer, CGContext& context)>;

void setLayerRenderFunction(LayerRenderFunction function);
// Draws the layer with its bounds' top left at the context's origin; draws nothing when
// no renderer is loaded.
void renderLayerInContext(CALayer& layer, CGContext& context);

VELMORA_PLATFORM_EXPORT_END
