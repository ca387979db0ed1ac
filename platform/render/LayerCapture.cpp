// Installs the compositor as the way layers draw themselves into a context.

#include "render/Compositor.h"
#include "uikit/CALayer.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/LayerRendering.h"
#include "uikit/graphics/UIGraphics.h"

namespace {

const bool captureInstalled = [] {
    setLayerRenderFunction([](CALayer& layer, CGContext& context) {
        // One compositor for captures, apart from the screen's, so a capture does not
        // evict the screen's cached content.
        static Compositor compositor(kUIMainScreenScale);
        compositor.drawLayerAlone(context.cairo(), layer);
        compositor.endFrame();
    });
    return true;
}();

}  // namespace
