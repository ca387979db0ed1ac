/*
 * Creates colour objects whose components are clamped to 0...1 in the constructor and have no
 * setters afterwards. Named colours are built from colorWithWhite or colorWithRed, and pattern
 * colours carry an image in place of RGB values.
 */
#include "uikit/graphics/UIColor.h"

#include <algorithm>
#include <cstdio>

#include "uikit/graphics/UIImage.h"

namespace {
// NaN becomes 0 and every other value is clamped, so 1.5 becomes 1 and −0.2 becomes 0.
CGFloat unit(CGFloat v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }
}  // namespace

UIColor::UIColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
    : red_(unit(red)), green_(unit(green)), blue_(unit(blue)), alpha_(unit(alpha)) {}

std::shared_ptr<UIColor> UIColor::colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return std::make_shared<UIColor>(red, green, blue, alpha);
}

std::shared_ptr<UIColor> UIColor::colorWithWhite(CGFloat white, CGFloat alpha) {
    // The grayscale flag only changes numberOfComponents; the grey is still stored in all three
    // channels.
    auto color = std::make_shared<UIColor>(white, white, white, alpha);
    color->grayscale_ = true;
    return color;
}

std::shared_ptr<UIColor> UIColor::colorWithPatternImage(std::shared_ptr<UIImage> image) {
    // A pattern colour keeps black components. Its alpha is 1 with an image and 0 without one, so
    // a missing image acts as clear.
    auto color = std::make_shared<UIColor>(0, 0, 0, image ? 1 : 0);
    color->pattern_ = std::move(image);
    return color;
}

std::shared_ptr<UIColor> UIColor::blackColor() { return colorWithWhite(0, 1); }
std::shared_ptr<UIColor> UIColor::darkGrayColor() { return colorWithWhite(1.0 / 3, 1); }
std::shared_ptr<UIColor> UIColor::lightGrayColor() { return colorWithWhite(2.0 / 3, 1); }
std::shared_ptr<UIColor> UIColor::whiteColor() { return colorWithWhite(1, 1); }
std::shared_ptr<UIColor> UIColor::grayColor() { return colorWithWhite(0.5, 1); }
std::shared_ptr<UIColor> UIColor::redColor() { return colorWithRed(1, 0, 0, 1); }
std::shared_ptr<UIColor> UIColor::greenColor() { return colorWithRed(0, 1, 0, 1); }
std::shared_ptr<UIColor> UIColor::blueColor() { return colorWithRed(0, 0, 1, 1); }
std::shared_ptr<UIColor> UIColor::cyanColor() { return colorWithRed(0, 1, 1, 1); }
std::shared_ptr<UIColor> UIColor::yellowColor() { return colorWithRed(1, 1, 0, 1); }
std::shared_ptr<UIColor> UIColor::magentaColor() { return colorWithRed(1, 0, 1, 1); }
std::shared_ptr<UIColor> UIColor::orangeColor() { return colorWithRed(1, 0.5, 0, 1); }
std::shared_ptr<UIColor> UIColor::purpleColor() { return colorWithRed(0.5, 0, 0.5, 1); }
std::shared_ptr<UIColor> UIColor::brownColor() { return colorWithRed(0.6, 0.4, 0.2, 1); }
std::shared_ptr<UIColor> UIColor::clearColor() { return colorWithWhite(0, 0); }
std::shared_ptr<UIColor> UIColor::groupTableViewBackgroundColor() {
    return colorWithRed(239 / 255.0, 239 / 255.0, 244 / 255.0, 1);
}

std::shared_ptr<UIColor> UIColor::colorWithAlphaComponent(CGFloat alpha) const {
    // The constructor clamps the new alpha, and the pattern and grayscale flags are carried over.
    auto color = std::make_shared<UIColor>(red_, green_, blue_, alpha);
    color->pattern_ = pattern_;
    color->grayscale_ = grayscale_;
    return color;
}

bool UIColor::getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const {
    // For a pattern colour this returns false without writing any output. Null outputs are
    // skipped.
    if (pattern_) return false;
    if (red) *red = red_;
    if (green) *green = green_;
    if (blue) *blue = blue_;
    if (alpha) *alpha = alpha_;
    return true;
}

std::string UIColor::description() const {
    if (pattern_) return "UIColor pattern";
    char text[96];
    std::snprintf(text, sizeof text, "UIExtendedSRGBColorSpace %g %g %g %g", red_, green_, blue_, alpha_);
    return text;
}

bool UIColor::isEqual(const NSObject& other) const {
    auto* color = dynamic_cast<const UIColor*>(&other);
    // Patterns compare by image pointer, not by image content, and the grayscale flag is ignored,
    // so colorWithWhite(0.5, 1) equals colorWithRed(0.5, 0.5, 0.5, 1).
    return color && color->pattern_ == pattern_ && color->red_ == red_ && color->green_ == green_ &&
           color->blue_ == blue_ && color->alpha_ == alpha_;
}
