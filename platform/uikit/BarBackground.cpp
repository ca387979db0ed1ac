#include "uikit/BarBackground.h"

#include "uikit/CALayer+Backdrop.h"
#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {
// How far a translucent bar blurs what lies under it, in points: text under it becomes a
// soft shade, so the bar's own title and buttons stay readable.
constexpr double kTranslucentBarBlur = 20;
}  // namespace

void applyBarBackground(const BarAppearance& appearance, UIImageView& background, UIView& hairline) {
    background.setImage(appearance.backgroundImage);
    std::shared_ptr<UIColor> color;
    bool frosted = false;
    if (!appearance.backgroundImage) {
        color = appearance.barTintColor ? appearance.barTintColor
                                        : UIColor::colorWithRed(247 / 255.0, 247 / 255.0, 247 / 255.0, 1);
        if (appearance.translucent) {
            color = color->colorWithAlphaComponent(color->alpha() * 0.85);
            frosted = true;
        }
    }
    background.setBackgroundColor(color);
    setBackdropBlurRadius(*background.layer(), frosted ? kTranslucentBarBlur : 0);
    const auto& shadow = appearance.shadowImage;
    hairline.setHidden(shadow && (shadow->size().width == 0 || shadow->size().height == 0));
}
