/*
 * Builds the effect objects and a view that stacks a tint view under a content view, both sized to
 * its bounds. applyEffect is the one place where the effect becomes the tint colour and the
 * layer's backdrop blur; the constructor and setEffect both end by calling it.
 */
#include "uikit/UIVisualEffectView.h"

#include "uikit/CALayer+Backdrop.h"
#include "uikit/CALayer.h"
#include "uikit/graphics/UIColor.h"

std::shared_ptr<UIBlurEffect> UIBlurEffect::effectWithStyle(UIBlurEffectStyle style) {
    return std::make_shared<UIBlurEffect>(style);
}

std::shared_ptr<UIVibrancyEffect> UIVibrancyEffect::effectForBlurEffect(std::shared_ptr<UIBlurEffect> blur) {
    auto effect = std::make_shared<UIVibrancyEffect>();
    effect->blur_ = std::move(blur);
    return effect;
}

// The tint view is added before the content view, so it stays beneath anything placed in
// contentView(). With interaction off, touches pass it by. Flexible width and height keep both
// subviews filling the view as it resizes.
UIVisualEffectView::UIVisualEffectView(std::shared_ptr<UIVisualEffect> effect, CGRect frame)
    : UIView(frame), effect_(std::move(effect)) {
    auto fill = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    tint_ = std::make_shared<UIView>(bounds());
    tint_->setAutoresizingMask(fill);
    tint_->setUserInteractionEnabled(false);
    addSubview(tint_);
    contentView_ = std::make_shared<UIView>(bounds());
    contentView_->setAutoresizingMask(fill);
    addSubview(contentView_);
    applyEffect();
}

void UIVisualEffectView::setEffect(std::shared_ptr<UIVisualEffect> effect) {
    effect_ = std::move(effect);
    applyEffect();
}

// Any effect that is not a blur (a vibrancy effect, or null) leaves color null. That clears the
// tint and sets the blur radius to 0, so a view switched from blur to vibrancy loses both.
void UIVisualEffectView::applyEffect() {
    std::shared_ptr<UIColor> color;
    if (auto blur = std::dynamic_pointer_cast<UIBlurEffect>(effect_)) {
        switch (blur->style()) {
            case UIBlurEffectStyle::ExtraLight: color = UIColor::colorWithWhite(0.97, 0.82); break;
            case UIBlurEffectStyle::Light: color = UIColor::colorWithWhite(0.97, 0.6); break;
            case UIBlurEffectStyle::Dark: color = UIColor::colorWithWhite(0.11, 0.73); break;
        }
    }
    tint_->setBackgroundColor(color);
    // A blur effect frosts what lies behind it; a vibrancy effect only places content.
    constexpr double kBlurRadius = 20;
    setBackdropBlurRadius(*layer(), std::dynamic_pointer_cast<UIBlurEffect>(effect_) ? kBlurRadius : 0);
}
