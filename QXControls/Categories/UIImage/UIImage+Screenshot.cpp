/*
 * Renders every application window, in the order given, into one screen-sized image context and
 * returns the picture.
 */
#include "QXControls/Categories/UIImage/UIImage+Screenshot.h"

#include "uikit/UIApplication.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/LayerRendering.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

std::shared_ptr<UIImage> screenshot() {
    CGSize size = UIScreen::mainScreen()->bounds().size;
    UIGraphicsBeginImageContextWithOptions(size, false, 0);
    auto context = UIGraphicsGetCurrentContext();
    // Every window is on the one screen here.
    for (auto& window : UIApplication::sharedApplication()->windows()) {
        if (!context || !window) continue;
        // Each window is drawn with its transform around its centre, then offset by its anchor
        // point. A 320 by 480 window centred at (160, 240) with anchor (0.5, 0.5) and no transform
        // nets to no shift. Save and restore stop transforms from piling up across windows.
        context->saveGState();
        CGPoint centre = window->center();
        context->translateCTM(centre.x, centre.y);
        context->concatCTM(window->transform());
        CGRect bounds = window->bounds();
        CGPoint anchor = window->layer()->anchorPoint();
        context->translateCTM(-bounds.size.width * anchor.x, -bounds.size.height * anchor.y);
        renderLayerInContext(*window->layer(), *context);
        context->restoreGState();
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}
