/*
 * Loads a library photo from its file; for full-screen use it redraws the photo smaller when it is
 * larger than the screen.
 */
#include "kits/photopicker/PhotoAsset.h"

#include <algorithm>

#include "uikit/UIScreen.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

std::shared_ptr<UIImage> PhotoAsset::fullResolutionImage() const { return UIImage::imageWithContentsOfFile(path_); }

std::shared_ptr<UIImage> PhotoAsset::fullScreenImage() const {
    auto image = fullResolutionImage();
    if (!image) return nullptr;
    auto screen = UIScreen::mainScreen();
    CGSize bounds = screen->bounds().size;
    CGSize size = image->size();
    if (size.width <= 0 || size.height <= 0) return image;
    // A 3000×2000 picture on a 375×667 screen gets min(1, 0.125, 0.3335) = 0.125, so it is redrawn
    // at 375×250 points.
    CGFloat fit = std::min({CGFloat(1), bounds.width / size.width, bounds.height / size.height});
    if (fit >= 1) return image;
    CGSize fitted{size.width * fit, size.height * fit};
    UIGraphicsBeginImageContextWithOptions(fitted, true, screen->scale());
    image->drawInRect({{0, 0}, fitted});
    auto scaled = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // If the redraw yields nothing, the unscaled picture is returned.
    return scaled ? scaled : image;
}
