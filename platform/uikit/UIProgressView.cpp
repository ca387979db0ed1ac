/*
 * Holds a progress fraction and two optional colours, and draws itself in two fills: the whole
 * bounds in the track colour, then a left-aligned strip as wide as bounds × progress in the fill
 * colour. Each setter only records its value and asks for a redraw.
 */
#include "uikit/UIProgressView.h"

#include <algorithm>
#include <cmath>

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

// The default size is 150 × 2 points. Turning off user interaction means the bar never takes
// touches.
UIProgressView::UIProgressView(UIProgressViewStyle style) : UIView(CGRectMake(0, 0, 150, 2)), style_(style) {
    setOpaque(false);
    setUserInteractionEnabled(false);
}

UIProgressView::UIProgressView(CGRect frame) : UIView(frame) {
    setOpaque(false);
    setUserInteractionEnabled(false);
}

void UIProgressView::setProgressViewStyle(UIProgressViewStyle style) {
    style_ = style;
    setNeedsDisplay();
}

void UIProgressView::setProgress(float progress, bool) {
    // The NaN test must come first, because std::clamp passes NaN through unchanged. Examples: 1.4
    // becomes 1, -0.2 becomes 0, NaN becomes 0.
    progress = std::isnan(progress) ? 0.f : std::clamp(progress, 0.f, 1.f);
    // Setting the same value again skips the redraw.
    if (progress == progress_) return;
    progress_ = progress;
    setNeedsDisplay();
}

void UIProgressView::setProgressTintColor(std::shared_ptr<UIColor> color) {
    progressTint_ = std::move(color);
    setNeedsDisplay();
}

void UIProgressView::setTrackTintColor(std::shared_ptr<UIColor> color) {
    trackTint_ = std::move(color);
    setNeedsDisplay();
}

void UIProgressView::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGRect b = bounds();
    // With no track tint, the Bar style shows no track (clear), and the default style uses a light
    // grey.
    auto track = trackTint_ ? trackTint_
                            : (style_ == UIProgressViewStyle::Bar ? UIColor::clearColor() : UIColor::colorWithWhite(0.72, 1));
    // The fill falls back to the view's tint colour, and after that to a fixed blue.
    auto fill = progressTint_ ? progressTint_ : (tintColor() ? tintColor() : UIColor::colorWithRed(0, 122 / 255.0, 1, 1));
    context->setFillColor(track);
    context->fillRect(b);
    context->setFillColor(fill);
    // A 150-point-wide bar at progress 0.4 fills a strip 60 points wide from the left edge.
    context->fillRect(CGRectMake(b.origin.x, b.origin.y, b.size.width * progress_, b.size.height));
}
