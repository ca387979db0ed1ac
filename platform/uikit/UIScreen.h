#pragma once
// The device screen: its size in points and its scale. The host sets it once at start.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

class UIScreen : public NSObject {
public:
    static std::shared_ptr<UIScreen> mainScreen();
    std::string className() const override { return "UIScreen"; }

    CGRect bounds() const { return bounds_; }
    CGFloat scale() const { return scale_; }
    // Sizes that are zero or negative fall back to the default 375 x 667 points.
    void setBounds(CGRect bounds);
    void setScale(CGFloat scale) { scale_ = scale > 0 ? scale : 2; }

private:
    CGRect bounds_ = CGRectMake(0, 0, 375, 667);
    CGFloat scale_ = 2;
};

VELMORA_PLATFORM_EXPORT_END
