/*
 * Recognizes a press held nearly still for minimumPressDuration. A timer started on touch-down
 * moves the recognizer from Possible to Began. Moving past allowableMovement first, or lifting
 * first, fails it. Once begun, moves report Changed and lifting reports Ended. reset cancels the
 * timer.
 */
#include "uikit/UILongPressGestureRecognizer.h"

#include <cmath>

void UILongPressGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIGestureRecognizer::touchesBegan(touches, event);
    // The timer holds only a weak reference, so it neither keeps a discarded recognizer alive nor
    // touches it after it is gone.
    std::weak_ptr<UIGestureRecognizer> weak = std::static_pointer_cast<UIGestureRecognizer>(shared_from_this());
    timer_ = RunLoop::main().dispatchAfter(minimumPressDuration_, [weak] {
        auto self = weak.lock();
        // A recognizer that already failed, or whose touches have all lifted, ignores the late
        // timer.
        if (self && self->state() == UIGestureRecognizerState::Possible && self->numberOfTouches() > 0)
            static_cast<UILongPressGestureRecognizer*>(self.get())->setState(UIGestureRecognizerState::Began);
    });
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    if (state() == UIGestureRecognizerState::Possible) {
        CGPoint here = touches.front()->locationInView(nullptr);
        CGPoint start = touchStartLocation();
        // With allowableMovement 10, a drift of (6, 8) is exactly 10 and still counts as held; (7,
        // 8) is about 10.6 and fails.
        if (std::hypot(here.x - start.x, here.y - start.y) > allowableMovement_) setState(UIGestureRecognizerState::Failed);
    } else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed) {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {
    if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
    else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
}

void UILongPressGestureRecognizer::reset() {
    // Cancelling here keeps a pending timer from firing into the next gesture.
    if (timer_) timer_->invalidate();
    timer_.reset();
}
