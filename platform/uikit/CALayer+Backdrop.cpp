/*
 * Keeps a layer's backdrop blur radius as a value associated with the layer, and redraws the layer
 * when the radius changes.
 */
#include "uikit/CALayer+Backdrop.h"

#include <algorithm>
#include <cmath>

#include "uikit/CALayer.h"

namespace {
// Only its address is used, as this file's key.
const int kBackdropBlurKey = 0;
}  // namespace

double backdropBlurRadius(const CALayer& layer) {
    Value radius = layer.associatedObject(&kBackdropBlurKey);
    return radius.isNumber() ? radius.doubleValue() : 0;
}

void setBackdropBlurRadius(CALayer& layer, double radius) {
    // Not finite gives 0; 150 gives 100, and -5 gives 0.
    radius = std::isfinite(radius) ? std::clamp(radius, 0.0, 100.0) : 0.0;
    if (radius == backdropBlurRadius(layer)) return;
    layer.setAssociatedObject(&kBackdropBlurKey, radius > 0 ? Value(radius) : Value());
    layer.setNeedsDisplay();
}
