/*
 * A repeating main-run-loop timer advances step_ from 0 to 11 and asks for a redraw, and drawRect
 * shades the twelve spokes by how far each lies behind step_. The view owns the timer while
 * animating, but the timer holds only a weak reference, so it stops in the destructor or on its
 * first tick after the view is gone.
 */
#include "uikit/UIActivityIndicatorView.h"

#include <cmath>

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style) : style_(style) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    // Sizes to 20x20, or 37x37 for WhiteLarge, then hides, since it starts stopped and
    // hidesWhenStopped starts true.
    sizeToFit();
    setHidden(true);
}

UIActivityIndicatorView::~UIActivityIndicatorView() {
    if (timer_) timer_->invalidate();
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style) {
    style_ = style;
    setNeedsDisplay();
}

std::shared_ptr<UIColor> UIActivityIndicatorView::color() const {
    if (color_) return color_;
    return style_ == UIActivityIndicatorViewStyle::Gray ? UIColor::grayColor() : UIColor::whiteColor();
}

void UIActivityIndicatorView::setColor(std::shared_ptr<UIColor> color) {
    color_ = std::move(color);
    setNeedsDisplay();
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, visibility is left alone; stopAnimating applies the setting later.
    if (!isAnimating()) setHidden(hides);
}

void UIActivityIndicatorView::startAnimating() {
    // A second start keeps the running timer, so the wheel never speeds up.
    if (timer_) return;
    setHidden(false);
    std::weak_ptr<UIActivityIndicatorView> weak = sharedAs<UIActivityIndicatorView>();
    timer_ = NSTimer::timer(1.0 / 12, true, [weak](NSTimer& t) {
        auto self = weak.lock();
        if (!self) {
            t.invalidate();
            return;
        }
        self->step_ = (self->step_ + 1) % 12;
        self->setNeedsDisplay();
    });
    // It keeps turning while a list is dragged.
    RunLoop::main().addTimer(timer_, RunLoopMode::Common);
}

void UIActivityIndicatorView::stopAnimating() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    // Stopping only ever hides; with hidesWhenStopped false the view stays as it is.
    if (hidesWhenStopped_) setHidden(true);
}

CGSize UIActivityIndicatorView::sizeThatFits(CGSize) const {
    return style_ == UIActivityIndicatorViewStyle::WhiteLarge ? CGSize{37, 37} : CGSize{20, 20};
}

void UIActivityIndicatorView::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGRect b = bounds();
    CGFloat radius = std::min(b.size.width, b.size.height) / 2;
    CGPoint c{b.midX(), b.midY()};
    auto base = color();
    // Lines are 18% of the radius thick and run from 0.5 to 0.9 of the radius, 30 degrees apart.
    context->setLineWidth(radius * 0.18);
    context->setLineCap(kCGLineCapRound);
    for (int i = 0; i < 12; ++i) {
        double angle = (i - 3) * M_PI / 6;
        // The spoke at the current step is darkest; the ones behind it fade.
        int age = (step_ - i + 12) % 12;
        context->setStrokeColor(base->colorWithAlphaComponent(base->alpha() * (1.0 - age / 14.0)));
        context->strokeLine({c.x + std::cos(angle) * radius * 0.5, c.y + std::sin(angle) * radius * 0.5},
                            {c.x + std::cos(angle) * radius * 0.9, c.y + std::sin(angle) * radius * 0.9});
    }
}
