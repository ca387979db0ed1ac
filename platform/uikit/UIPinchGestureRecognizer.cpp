/*
 * Turns the change in distance between the first two fingers in down_ into a scale. touchesBegan
 * collects fingers and records the starting distance when the second arrives. touchesMoved holds
 * back until that distance has changed by kPinchThreshold, then reports Began and after that
 * Changed, each time with scale_ and velocity_. touchesEnded drops the lifted fingers and either
 * ends or fails the gesture. reset empties every field so the next gesture starts from nothing.
 */
#include "uikit/UIPinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {
// How far the fingers' distance must change before the pinch begins, so that two fingers
// dragging together stay a drag.
constexpr CGFloat kPinchThreshold = 8;
}  // namespace

CGFloat UIPinchGestureRecognizer::spread() const {
    if (down_.size() < 2) return 0;
    CGPoint a = down_[0]->locationInView(nullptr), b = down_[1]->locationInView(nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Rebases startSpread_ so that the current distance divided by it equals the new scale. With the
// fingers 150 points apart, setScale(1) makes startSpread_ 150, and a move to 165 then reports
// 1.1. With fewer than two fingers only scale_ changes; zero, negative and non-finite values are
// ignored.
void UIPinchGestureRecognizer::setScale(CGFloat scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return;
    CGFloat now = spread();
    if (now > 0) startSpread_ = now / scale;
    scale_ = scale;
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIGestureRecognizer::touchesBegan(touches, event);
    for (auto& t : touches)
        if (std::find(down_.begin(), down_.end(), t) == down_.end()) down_.push_back(t);
    // A third finger while the gesture is still Possible fails it. Once it has begun, extra
    // fingers are only collected, and spread keeps measuring the first two.
    if (down_.size() > 2 && state() == UIGestureRecognizerState::Possible) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    // The start distance is taken only when the second finger lands before any recognition, so
    // later fingers never move the base.
    if (down_.size() == 2 && state() == UIGestureRecognizerState::Possible) {
        startSpread_ = spread();
        scale_ = 1;
        velocity_ = 0;
        // The starting time is that of the first touch in this batch, which is the base for the
        // first velocity.
        lastTime_ = touches.empty() ? 0 : touches.front()->timestamp();
    }
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    CGFloat now = spread();
    // Nothing happens until two fingers are down with a non-zero start distance. This also keeps
    // the division below from using 0.
    if (now <= 0 || startSpread_ <= 0) return;
    double time = touches.empty() ? lastTime_ : touches.front()->timestamp();
    bool possible = state() == UIGestureRecognizerState::Possible;
    // With a start of 100 points, a move to 105 stays Possible; a move to 110 passes the threshold
    // and reports Began with scale 1.1.
    if (possible && std::abs(now - startSpread_) < kPinchThreshold) return;
    if (!possible && state() != UIGestureRecognizerState::Began && state() != UIGestureRecognizerState::Changed) return;
    // The scale counts from where the two fingers came down.
    CGFloat next = now / startSpread_;
    // Going from scale 1.0 to 1.1 over 0.05 s gives a velocity of 2 per second. Batches with the
    // same or an earlier timestamp keep the previous velocity.
    if (time > lastTime_) velocity_ = (next - scale_) / CGFloat(time - lastTime_);
    lastTime_ = time;
    scale_ = next;
    setState(possible ? UIGestureRecognizerState::Began : UIGestureRecognizerState::Changed);
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    // Any lifted finger ends a pinch that has begun, even if other fingers remain down. While
    // still Possible, the gesture fails only once no finger is left.
    std::erase_if(down_, [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
    auto state = this->state();
    if (state == UIGestureRecognizerState::Began || state == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
    else if (state == UIGestureRecognizerState::Possible && down_.empty())
        setState(UIGestureRecognizerState::Failed);
}

void UIPinchGestureRecognizer::reset() {
    down_.clear();
    startSpread_ = 0;
    scale_ = 1;
    velocity_ = 0;
    lastTime_ = 0;
}
