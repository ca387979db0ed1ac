#pragma once
// Colours: RGB with alpha, or a pattern image that tiles a filled area.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

class UIImage;

class UIColor : public NSObject {
public:
    // Components are clamped to 0...1.
    static std::shared_ptr<UIColor> colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static std::shared_ptr<UIColor> colorWithWhite(CGFloat white, CGFloat alpha);
    // Each point of the image is repeated across whatever the colour fills. A missing
    // image gives a clear colour.
    static std::shared_ptr<UIColor> colorWithPatternImage(std::shared_ptr<UIImage> image);

    static std::shared_ptr<UIColor> blackColor();
    static std::shared_ptr<UIColor> darkGrayColor();
    static std::shared_ptr<UIColor> lightGrayColor();
    static std::shared_ptr<UIColor> whiteColor();
    static std::shared_ptr<UIColor> grayColor();
    static std::shared_ptr<UIColor> redColor();
    static std::shared_ptr<UIColor> greenColor();
    static std::shared_ptr<UIColor> blueColor();
    static std::shared_ptr<UIColor> cyanColor();
    static std::shared_ptr<UIColor> yellowColor();
    static std::shared_ptr<UIColor> magentaColor();
    static std::shared_ptr<UIColor> orangeColor();
    static std::shared_ptr<UIColor> purpleColor();
    static std::shared_ptr<UIColor> brownColor();
    static std::shared_ptr<UIColor> clearColor();
    static std::shared_ptr<UIColor> groupTableViewBackgroundColor();

    std::shared_ptr<UIColor> colorWithAlphaComponent(CGFloat alpha) const;

    CGFloat red() const { return red_; }
    CGFloat green() const { return green_; }
    CGFloat blue() const { return blue_; }
    CGFloat alpha() const { return alpha_; }
    // Like getRed:green:blue:alpha:; false for a pattern colour.
    bool getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const;
    const std::shared_ptr<UIImage>& patternImage() const { return pattern_; }
    bool isPattern() const { return pattern_ != nullptr; }
    // Components of its colour space, alpha included: 2 for a grey made with
    // colorWithWhite (and the grey named colours), 4 for RGB, 1 for a pattern.
    int numberOfComponents() const { return pattern_ ? 1 : grayscale_ ? 2 : 4; }

    std::string className() const override { return "UIColor"; }
    std::string description() const override;
    bool isEqual(const NSObject& other) const override;

    UIColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);

private:
    CGFloat red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0;
    std::shared_ptr<UIImage> pattern_;
    bool grayscale_ = false;
};

VELMORA_PLATFORM_EXPORT_END
