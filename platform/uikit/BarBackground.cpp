#include "uikit/BarBackground.h"

#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

void applyBarBackground(const BarAppearance& appearance, UIImageView& background, UIView& hairline) {
    background.setImage(appearance.backgroundImage);
    std::shared_ptr<UIColor> color;
    if (!appearance.backgroundImage) {
        color = appearance.barTintColor ? appearance.barTintColor
                                        : UIColor::colorWithRed(247 / 255.0, 247 / 255.0, 247 / 255.0, 1);
        if (appearance.translucent) color = color->colorWithAlphaComponent(color->alpha() * 0.85);
    }
    background.setBackgroundColor(color);
    const auto& shadow = appearance.shadowImage;
    hairline.setHidden(shadow && (shadow->size().width == 0 || shadow->size().height == 0));
}
