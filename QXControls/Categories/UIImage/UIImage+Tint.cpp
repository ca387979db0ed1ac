/*
 * Recolours an image by filling a new drawing context of the image's size with the tint colour and
 * compositing the image over it. The two short forms only pick the blend mode (destination-in or
 * overlay) and share the three-argument path, which returns the context's image.
 */
#include "QXControls/Categories/UIImage/UIImage+Tint.h"

#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

std::shared_ptr<UIImage> imageWithTintColor(const UIImage& image, const std::shared_ptr<UIColor>& tintColor) {
    return imageWithTintColor(image, tintColor, kCGBlendModeDestinationIn);
}

std::shared_ptr<UIImage> imageWithGradientTintColor(const UIImage& image, const std::shared_ptr<UIColor>& tintColor) {
    return imageWithTintColor(image, tintColor, kCGBlendModeOverlay);
}

std::shared_ptr<UIImage> imageWithTintColor(const UIImage& image, const std::shared_ptr<UIColor>& tintColor,
                                            CGBlendMode blendMode) {
    // The shape in one colour: an SVG picture stays sharp at every size.
    if (blendMode == kCGBlendModeDestinationIn && image.isVector()) return image.imageWithTintColor(tintColor);
    CGSize size = image.size();
    // Not opaque, so that everything outside the image's shape can end up transparent after the
    // destination-in pass.
    UIGraphicsBeginImageContextWithOptions(size, false, 0);
    CGRect bounds = CGRectMake(0, 0, size.width, size.height);
    if (auto context = UIGraphicsGetCurrentContext()) {
        context->setFillColor(tintColor);
        context->fillRect(bounds);
    }
    // With destination-in the fill is kept only where the image has alpha; with overlay the
    // image's shading blends into the fill, which still covers the whole rectangle.
    image.drawInRect(bounds, blendMode, 1);
    // Any other mode leaves fill outside the shape, so a second destination-in pass cuts the
    // result back to the image's alpha.
    if (blendMode != kCGBlendModeDestinationIn) image.drawInRect(bounds, kCGBlendModeDestinationIn, 1);
    auto tinted = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return tinted;
}
