#include "uikit/UIPanGestureRecognizer.h"

#include <cmath>

#include "uikit/UIView.h"

namespace {
constexpr CGFloat kPanThreshold = 10;

// A window-space vector in a view's coordinates (rotation and scale, no translation).
CGPoint vectorInView(CGPoint v, const UIView* view) {
    if (!view) return v;
    CGPoint a = view->convertPointFromView({0, 0}, nullptr);
    CGPoint b = view->convertPointFromView(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}
}  // namespace

CGPoint UIPanGestureRecognizer::translationInView(const UIView* view) const {
    return vectorInView({current_.x - origin_.x, current_.y - origin_.y}, view);
}

void UIPanGestureRecognizer::setTranslation(CGPoint translation, const UIView* view) {
    CGPoint unit = vectorInView({1, 0}, view);
    CGFloat scale = std::hypot(unit.x, unit.y);
    if (scale == 0) scale = 1;
    origin_ = {current_.x - translation.x / scale, current_.y - translation.y / scale};
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const { return vectorInView(velocity_, view); }

void UIPanGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIGestureRecognizer::touchesBegan(touches, event);
    origin_ = current_ = touchStartLocation();
    velocity_ = {0, 0};
    lastTime_ = touches.empty() ? 0 : touches.front()->timestamp();
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    auto& touch = *touches.front();
    CGPoint here = touch.locationInView(nullptr);
    double dt = touch.timestamp() - lastTime_;
    if (dt > 0) velocity_ = {(here.x - current_.x) / dt, (here.y - current_.y) / dt};
    lastTime_ = touch.timestamp();
    current_ = here;
    if (state() == UIGestureRecognizerState::Possible) {
        if (std::hypot(here.x - origin_.x, here.y - origin_.y) >= kPanThreshold) setState(UIGestureRecognizerState::Began);
    } else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed) {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (!touches.empty()) current_ = touches.front()->locationInView(nullptr);
    if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
    else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
}

void UIPanGestureRecognizer::reset() {
    origin_ = current_ = velocity_ = {0, 0};
}
