#pragma once
// The background rule the navigation bar and the tab bar share.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

class UIColor;
class UIImage;
class UIImageView;
class UIView;

struct BarAppearance {
    std::shared_ptr<UIImage> backgroundImage;
    std::shared_ptr<UIColor> barTintColor;
    std::shared_ptr<UIImage> shadowImage;
    bool translucent = true;
};

// An image when set, else the bar tint (see-through when translucent, over what lies under
// the bar blurred), else the platform's light grey; an empty shadow image hides the hairline.
void applyBarBackground(const BarAppearance& appearance, UIImageView& background, UIView& hairline);

VELMORA_PLATFORM_EXPORT_END
