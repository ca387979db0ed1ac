/*
 * Decides a swipe from the first touch's offset from touchStartLocation on each move. The longer
 * axis picks the direction. Once that axis reaches kSwipeDistance, the gesture ends if the
 * direction is allowed and sideways drift stays under half the travel; otherwise it fails.
 */
#include "uikit/UISwipeGestureRecognizer.h"

#include <cmath>

namespace {
constexpr CGFloat kSwipeDistance = 50;
}

void UISwipeGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    // Only a gesture still Possible is judged, so after Ended or Failed later moves do nothing.
    if (touches.empty() || state() != UIGestureRecognizerState::Possible) return;
    CGPoint here = touches.front()->locationInView(nullptr);
    CGPoint start = touchStartLocation();
    CGFloat dx = here.x - start.x, dy = here.y - start.y;
    // A move exactly diagonal counts as horizontal.
    bool horizontal = std::fabs(dx) >= std::fabs(dy);
    UISwipeGestureRecognizerDirection way =
        horizontal ? (dx > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft)
                   : (dy > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp);
    CGFloat along = horizontal ? std::fabs(dx) : std::fabs(dy);
    CGFloat aside = horizontal ? std::fabs(dy) : std::fabs(dx);
    if (along < kSwipeDistance) return;
    // Example: dx 60, dy 20 with Right allowed gives along 60 and aside 20; 40 < 60, so Ended.
    // With dy 35, 70 ≥ 60, so Failed, as does any direction not in direction_.
    if ((direction_ & way) && aside * 2 < along) setState(UIGestureRecognizerState::Ended);
    else setState(UIGestureRecognizerState::Failed);
}

// Lifting before 50 points of travel fails the swipe.
void UISwipeGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {
    if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
}
