/*
 * Draws one pixel at scale 1 in a context that is not opaque, so the colour's own alpha survives.
 */
#include "QXControls/Categories/UIImage/UIImage+Color.h"

#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

std::shared_ptr<UIImage> imageWithColor(const std::shared_ptr<UIColor>& color) {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(1, 1), false, 1);
    if (auto context = UIGraphicsGetCurrentContext()) {
        context->setFillColor(color);
        context->fillRect(CGRectMake(0, 0, 1, 1));
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}
