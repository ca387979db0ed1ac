/*
 * Holds one renderer in a function-local static. Each install replaces the last one, and rendering
 * with none installed draws nothing.
 */
#include "uikit/graphics/LayerRendering.h"

namespace {
LayerRenderFunction& installed() {
    static LayerRenderFunction function;
    return function;
}
}  // namespace

void setLayerRenderFunction(LayerRenderFunction function) { installed() = std::move(function); }

void renderLayerInContext(CALayer& layer, CGContext& context) {
    if (installed()) installed()(layer, context);
}
