/*
 * Keeps a blurred, tinted background per view, with all its state stored as associated objects on
 * the view. On system 8 and later, a blur effect view with a vibrancy view inside it is built on
 * top of the subviews, and the tint becomes the blur content view's background colour. Earlier
 * systems get one translucent toolbar whose layer sits under every other layer, with a separate
 * tint layer inside it. Each setter stores its value first, then updates whichever views exist;
 * missing views get the stored values when they are next built.
 */
#include "QXControls/Categories/UIView/UIView+Blur.h"

#include <cstdlib>
#include <string_view>

#include "uikit/UIDevice.h"
#include "uikit/UIToolbar.h"

extern "C" const char blurBackgroundKey[] = "blurBackgroundKey";
extern "C" const char blurVibrancyBackgroundKey[] = "blurVibrancyBackgroundKey";
extern "C" const char blurTintColorKey[] = "blurTintColorKey";
extern "C" const char blurTintColorIntensityKey[] = "blurTintColorIntensityKey";
extern "C" const char blurTintColorLayerKey[] = "blurTintColorLayerKey";
extern "C" const char blurStyleKey[] = "blurStyleKey";

namespace {

constexpr CGFloat kDefaultIntensity = 0.3;

// Visual-effect views exist from system 8 on; earlier systems get the toolbar.
bool hasVisualEffects() {
    // Only the leading number is read: "8.4" gives 8, "10.0" gives 10. A version that does not
    // start with a digit gives 0 and takes the toolbar path.
    return std::strtol(UIDevice::currentDevice()->systemVersion().c_str(), nullptr, 10) >= 8;
}

Value stored(const UIView& view, const char* key) { return view.associatedObject(std::string_view(key)); }
void store(UIView& view, const char* key, Value value) { view.setAssociatedObject(std::string_view(key), std::move(value)); }
// A null object is stored as an empty value, so the next read of the tint colour falls back to
// clear.
Value objectValue(std::shared_ptr<NSObject> object) { return object ? Value::object(std::move(object)) : Value(); }

std::shared_ptr<UIToolbar> storedToolbar(const UIView& view) { return stored(view, blurBackgroundKey).objectAs<UIToolbar>(); }
std::shared_ptr<CALayer> storedTintLayer(const UIView& view) { return stored(view, blurTintColorLayerKey).objectAs<CALayer>(); }

// Only 2 gives the black bar; 0, 1 and any other number give the default bar, even where the blur
// view would be dark.
UIBarStyle toolbarStyle(QXBlurStyle style) { return style == 2 ? UIBarStyle::BlackTranslucent : UIBarStyle::Default; }

UIBlurEffectStyle effectStyle(QXBlurStyle style) {
    if (style == QXBlurStyleExtraLight) return UIBlurEffectStyle::ExtraLight;
    if (style == QXBlurStyleLight) return UIBlurEffectStyle::Light;
    return UIBlurEffectStyle::Dark;
}

// The tint's own alpha is replaced by the intensity; with nothing stored, a red tint comes out as
// red at alpha 0.3. Reading the tint may store the clear colour as a side effect.
std::shared_ptr<UIColor> tintWithIntensity(UIView& view) {
    auto tint = blurTintColor(view);
    return tint ? tint->colorWithAlphaComponent(blurTintColorIntensity(view)) : nullptr;
}

// The stored toolbar is reused, so turning the blur off and on again puts the same toolbar back at
// index 0, under all other layers.
void showToolbar(UIView& view) {
    auto toolbar = storedToolbar(view);
    if (!toolbar) {
        toolbar = std::make_shared<UIToolbar>(view.bounds());
        store(view, blurBackgroundKey, Value::object(toolbar));
    }
    toolbar->setFrame(view.bounds());
    toolbar->setClipsToBounds(true);
    toolbar->setTranslucent(true);
    view.layer()->insertSublayer(toolbar->layer(), 0);
}

}  // namespace

// Turning it off removes only the blur view on system 8 and later and forgets it. The vibrancy
// view stays stored, so the next enable builds a new blur view and moves the old vibrancy content
// into it. On earlier systems the toolbar stays stored and only its layer leaves.
void enableBlur(UIView& self, bool enable) {
    if (enable) {
        if (!hasVisualEffects())
            showToolbar(self);
        else if (!blurBackground(self) || !blurVibrancyBackground(self))
            blurBuildBlurAndVibrancyViews(self);
        return;
    }
    if (!hasVisualEffects()) {
        if (auto toolbar = storedToolbar(self)) toolbar->layer()->removeFromSuperlayer();
        return;
    }
    if (auto blur = blurBackground(self)) {
        blur->removeFromSuperview();
        store(self, blurBackgroundKey, Value());  // the vibrancy view stays for the next build
    }
}

// The new blur view is stored before the earlier vibrancy view is read; that key still holds the
// old view at that point. Its subviews are copied out first because adding each one to the new
// vibrancy view takes it out of the old one.
void blurBuildBlurAndVibrancyViews(UIView& self) {
    auto effect = UIBlurEffect::effectWithStyle(effectStyle(blurStyle(self)));
    auto blur = std::make_shared<UIVisualEffectView>(effect);
    blur->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    blur->setFrame(self.bounds());
    self.addSubview(blur);
    store(self, blurBackgroundKey, Value::object(blur));

    std::vector<std::shared_ptr<UIView>> kept;
    if (auto earlier = blurVibrancyBackground(self)) kept = earlier->contentView()->subviews();

    auto vibrancy = std::make_shared<UIVisualEffectView>(UIVibrancyEffect::effectForBlurEffect(effect));
    vibrancy->setFrame(self.bounds());
    blur->contentView()->addSubview(vibrancy);
    blur->contentView()->setBackgroundColor(tintWithIntensity(self));
    for (auto& view : kept) vibrancy->contentView()->addSubview(view);
    store(self, blurVibrancyBackgroundKey, Value::object(vibrancy));
}

// On earlier systems this key holds the toolbar, so the toolbar is returned.
std::shared_ptr<UIView> blurBackground(const UIView& self) { return stored(self, blurBackgroundKey).objectAs<UIView>(); }

std::shared_ptr<UIVisualEffectView> blurVibrancyBackground(const UIView& self) {
    return stored(self, blurVibrancyBackgroundKey).objectAs<UIVisualEffectView>();
}

QXBlurStyle blurStyle(const UIView& self) { return stored(self, blurStyleKey).integerValue(); }

// On system 8 and later a change shows only if a blur view exists: it is taken down and built
// again with the new style, keeping the vibrancy content.
void setBlurStyle(UIView& self, QXBlurStyle style) {
    store(self, blurStyleKey, Value(style));
    if (!hasVisualEffects()) {
        if (auto toolbar = storedToolbar(self)) toolbar->setBarStyle(toolbarStyle(style));
        return;
    }
    if (auto blur = blurBackground(self)) {
        blur->removeFromSuperview();
        blurBuildBlurAndVibrancyViews(self);
    }
}

// A stored clear colour means every later read finds a value.
std::shared_ptr<UIColor> blurTintColor(UIView& self) {
    if (auto tint = stored(self, blurTintColorKey).objectAs<UIColor>()) return tint;
    auto clear = UIColor::clearColor();
    store(self, blurTintColorKey, Value::object(clear));
    return clear;
}

// On system 8 and later the stored view is cast first, because this key may hold a toolbar. On
// earlier systems the tint layer is made once and reused. It is taken out and inserted again at
// index 1 in the toolbar's layer, with opacity at half the intensity: the default 0.3 gives 0.15.
// Without a toolbar, only the colour is stored.
void setBlurTintColor(UIView& self, std::shared_ptr<UIColor> color) {
    store(self, blurTintColorKey, objectValue(color));
    if (hasVisualEffects()) {
        auto blur = std::dynamic_pointer_cast<UIVisualEffectView>(blurBackground(self));
        if (blur) blur->contentView()->setBackgroundColor(color ? color->colorWithAlphaComponent(blurTintColorIntensity(self)) : nullptr);
        return;
    }
    auto toolbar = storedToolbar(self);
    if (!toolbar) return;
    auto layer = storedTintLayer(self);
    if (layer)
        layer->removeFromSuperlayer();
    else
        layer = CALayer::layer();
    toolbar->setBarStyle(toolbarStyle(blurStyle(self)));
    layer->setFrame(toolbar->frame());
    layer->setOpacity(blurTintColorIntensity(self) * 0.5);
    toolbar->layer()->insertSublayer(layer, 1);
    layer->setBackgroundColor(color);
    store(self, blurTintColorLayerKey, Value::object(layer));
}

// A stored 0 is a number, so it is returned as 0, not replaced by the default.
CGFloat blurTintColorIntensity(const UIView& self) {
    Value intensity = stored(self, blurTintColorIntensityKey);
    return intensity.isNumber() ? intensity.doubleValue() : kDefaultIntensity;
}

// On system 8 and later only the value is stored.
void setBlurTintColorIntensity(UIView& self, CGFloat intensity) {
    store(self, blurTintColorIntensityKey, Value(intensity));
    if (hasVisualEffects()) return;
    auto layer = storedTintLayer(self);
    if (storedToolbar(self) && layer) layer->setOpacity(intensity * 0.5);
}
