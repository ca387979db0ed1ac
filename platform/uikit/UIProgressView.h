/*
 * Declares the bar, its two styles and its colours. A null colour from either getter means
 * drawRect falls back to its built-in choice: for the track that depends on the style, for the
 * fill it is the tint colour. progress() always returns a value already clamped by setProgress.
 */
#pragma once
// A thin bar filled to a fraction (0 ... 1).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include "uikit/UIView.h"

enum class UIProgressViewStyle { Default, Bar };

class UIProgressView : public UIView {
public:
    explicit UIProgressView(UIProgressViewStyle style = UIProgressViewStyle::Default);
    explicit UIProgressView(CGRect frame);
    std::string className() const override { return "UIProgressView"; }

    UIProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(UIProgressViewStyle style);
    // Kept within 0 ... 1; not-a-number counts as 0.
    float progress() const { return progress_; }
    void setProgress(float progress, bool animated = false);
    std::shared_ptr<UIColor> progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::shared_ptr<UIColor> color);
    std::shared_ptr<UIColor> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::shared_ptr<UIColor> color);

    // The height is always 2, whatever height is offered. The width is taken as given.
    CGSize sizeThatFits(CGSize size) const override { return {size.width, 2}; }
    void drawRect(CGRect rect) override;

private:
    // Only changes the track fallback colour when drawn.
    UIProgressViewStyle style_ = UIProgressViewStyle::Default;
    float progress_ = 0;
    // Stays null until set, so the view's tint colour drives the fill.
    std::shared_ptr<UIColor> progressTint_;
    std::shared_ptr<UIColor> trackTint_;
};

VELMORA_PLATFORM_EXPORT_END
