/*
 * Counts taps for one gesture. Each touch-down cancels any pending wait and fails the gesture when
 * too many fingers are down or when a later tap lands too far from the first. A move too far from
 * where the touch began also fails it. Each touch-up while still Possible adds a tap and either
 * ends the gesture or starts a timer that fails it unless the next tap begins in time. reset
 * clears the count and the timer for the next gesture.
 */
#include "uikit/UITapGestureRecognizer.h"

#include <cmath>

namespace {
// Measured from the last touch-up to the next touch-down, because touchesBegan invalidates the
// timer that waitForNextTap starts.
constexpr double kNextTapInterval = 0.35;
constexpr CGFloat kAllowableMovement = 10;
}  // namespace

void UITapGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIGestureRecognizer::touchesBegan(touches, event);
    if (timer_) timer_->invalidate();
    timer_.reset();
    // Only too many touches fail here; fewer than required are not checked.
    if (static_cast<int>(numberOfTouches()) > touchesRequired_) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    CGPoint here = touchLocation();
    // The first tap sets the reference point. Later taps may land up to twice the allowed movement
    // from it: with 10 points, a second tap 25 points away fails because 25 > 20.
    if (taps_ == 0) firstTapLocation_ = here;
    else if (std::hypot(here.x - firstTapLocation_.x, here.y - firstTapLocation_.y) > kAllowableMovement * 2)
        setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    // Only the first touch is checked, in window coordinates.
    CGPoint here = touches.front()->locationInView(nullptr);
    CGPoint start = touchStartLocation();
    if (std::hypot(here.x - start.x, here.y - start.y) > kAllowableMovement) setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {
    // Once Failed or Ended, further touch-ups no longer count.
    if (state() != UIGestureRecognizerState::Possible) return;
    ++taps_;
    // For a double tap, the first touch-up gives taps_ 1 < 2 and waits; the second gives 2 and
    // ends.
    if (taps_ >= tapsRequired_) setState(UIGestureRecognizerState::Ended);
    else waitForNextTap();
}

void UITapGestureRecognizer::waitForNextTap() {
    // The timer holds only a weak pointer, so a pending wait does not keep the recognizer alive,
    // and it fails the gesture only if it is still Possible.
    std::weak_ptr<UIGestureRecognizer> weak = std::static_pointer_cast<UIGestureRecognizer>(shared_from_this());
    timer_ = RunLoop::main().dispatchAfter(kNextTapInterval, [weak] {
        auto self = std::static_pointer_cast<UITapGestureRecognizer>(weak.lock());
        if (self && self->state() == UIGestureRecognizerState::Possible) self->setState(UIGestureRecognizerState::Failed);
    });
}

void UITapGestureRecognizer::reset() {
    taps_ = 0;
    // A timer left running could fail the next gesture.
    if (timer_) timer_->invalidate();
    timer_.reset();
}
