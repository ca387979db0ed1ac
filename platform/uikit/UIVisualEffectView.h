#pragma once
// A view that blurs and tints what lies behind it (a blur effect) and a content view for
// what goes on top. The blur reads only what lies under the view itself, so nothing just
// outside its edges bleeds in.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "uikit/UIView.h"

enum class UIBlurEffectStyle { ExtraLight, Light, Dark };

class UIVisualEffect : public NSObject {
public:
    std::string className() const override { return "UIVisualEffect"; }
};

class UIBlurEffect : public UIVisualEffect {
public:
    static std::shared_ptr<UIBlurEffect> effectWithStyle(UIBlurEffectStyle style);
    explicit UIBlurEffect(UIBlurEffectStyle style) : style_(style) {}
    std::string className() const override { return "UIBlurEffect"; }
    UIBlurEffectStyle style() const { return style_; }

private:
    UIBlurEffectStyle style_;
};

class UIVibrancyEffect : public UIVisualEffect {
public:
    static std::shared_ptr<UIVibrancyEffect> effectForBlurEffect(std::shared_ptr<UIBlurEffect> blur);
    std::string className() const override { return "UIVibrancyEffect"; }
    std::shared_ptr<UIBlurEffect> blurEffect() const { return blur_; }

private:
    std::shared_ptr<UIBlurEffect> blur_;
};

class UIVisualEffectView : public UIView {
public:
    explicit UIVisualEffectView(std::shared_ptr<UIVisualEffect> effect, CGRect frame = CGRectZero);
    std::string className() const override { return "UIVisualEffectView"; }

    std::shared_ptr<UIVisualEffect> effect() const { return effect_; }
    void setEffect(std::shared_ptr<UIVisualEffect> effect);
    // Where subviews go.
    std::shared_ptr<UIView> contentView() const { return contentView_; }

private:
    void applyEffect();
    std::shared_ptr<UIVisualEffect> effect_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> tint_;
};

VELMORA_PLATFORM_EXPORT_END
