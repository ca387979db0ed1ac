#pragma once
// Recolouring: the image's shape filled with one colour, or the colour over its shading.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

#include "uikit/graphics/CGContext.h"

class UIColor;
class UIImage;

// The shape in the tint colour (destination-in).
std::shared_ptr<UIImage> imageWithTintColor(const UIImage& image, const std::shared_ptr<UIColor>& tintColor);
// The shading under the tint colour (overlay), clipped to the shape.
std::shared_ptr<UIImage> imageWithGradientTintColor(const UIImage& image, const std::shared_ptr<UIColor>& tintColor);
// The colour filled in, the image drawn over it with the mode, then kept to its shape.
std::shared_ptr<UIImage> imageWithTintColor(const UIImage& image, const std::shared_ptr<UIColor>& tintColor,
                                            CGBlendMode blendMode);

QXCONTROLS_EXPORT_END
