/*
 * Tracks a pan as the distance from an origin to the middle of the fingers down, both in window
 * coordinates, along with the velocity of that middle. down_ holds the fingers now down. When
 * fingers join or lift, rebase moves origin and middle together so the translation does not jump.
 * The state goes to Began once the middle is kPanThreshold from the origin, to Changed on later
 * moves, and to Ended or Failed when the last finger lifts.
 */
#include "uikit/UIPanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "uikit/UIView.h"

namespace {
constexpr CGFloat kPanThreshold = 10;

// A window-space vector in a view's coordinates (rotation and scale, no translation).
CGPoint vectorInView(CGPoint v, const UIView* view) {
    if (!view) return v;
    // Converting both the zero point and the vector's tip, then subtracting, cancels the view's
    // translation and keeps only rotation and scale.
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
    // Divides by the view's scale, taken as the length of a converted unit vector, with zero
    // treated as 1: at scale 0.5, a translation of (10, 0) puts the origin 20 window points behind
    // current_.
    if (scale == 0) scale = 1;
    origin_ = {current_.x - translation.x / scale, current_.y - translation.y / scale};
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const { return vectorInView(velocity_, view); }

CGPoint UIPanGestureRecognizer::middleWithout(const UITouchSet& leaving) const {
    CGPoint sum{0, 0};
    int count = 0;
    for (auto& t : down_) {
        if (std::find(leaving.begin(), leaving.end(), t) != leaving.end()) continue;
        CGPoint p = t->locationInView(nullptr);
        sum.x += p.x;
        sum.y += p.y;
        ++count;
    }
    // With no finger left to count, the last middle stands.
    return count ? CGPoint{sum.x / count, sum.y / count} : current_;
}

void UIPanGestureRecognizer::rebase(CGPoint middle) {
    // The origin moves by the same amount as the middle, so the translation is unchanged.
    origin_ = {origin_.x + middle.x - current_.x, origin_.y + middle.y - current_.y};
    current_ = middle;
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    bool first = down_.empty();
    UIGestureRecognizer::touchesBegan(touches, event);
    for (auto& t : touches)
        if (std::find(down_.begin(), down_.end(), t) == down_.end()) down_.push_back(t);
    if (first) {
        origin_ = current_ = touchStartLocation();
        velocity_ = {0, 0};
        lastTime_ = touches.empty() ? 0 : touches.front()->timestamp();
    } else {
        rebase(middleWithout({}));
    }
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    CGPoint here = middleWithout({});
    double time = touches.front()->timestamp();
    double dt = time - lastTime_;
    // A zero or backward time step keeps the previous velocity instead of dividing by it.
    if (dt > 0) velocity_ = {(here.x - current_.x) / dt, (here.y - current_.y) / dt};
    lastTime_ = time;
    current_ = here;
    if (state() == UIGestureRecognizerState::Possible) {
        if (std::hypot(here.x - origin_.x, here.y - origin_.y) >= kPanThreshold) setState(UIGestureRecognizerState::Began);
    } else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed) {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    // Taken before down_ is trimmed, because middleWithout reads down_.
    CGPoint rest = middleWithout(touches);
    std::erase_if(down_, [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
    if (!down_.empty()) {
        // Fingers stay down: the pan goes on from their middle.
        rebase(rest);
        return;
    }
    if (!touches.empty()) {
        // The last fingers lift together: where their middle was.
        CGPoint sum{0, 0};
        for (auto& t : touches) {
            CGPoint p = t->locationInView(nullptr);
            sum.x += p.x;
            sum.y += p.y;
        }
        current_ = {sum.x / CGFloat(touches.size()), sum.y / CGFloat(touches.size())};
    }
    // A pan that never passed the threshold fails.
    if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
    else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
}

void UIPanGestureRecognizer::reset() {
    down_.clear();
    origin_ = current_ = velocity_ = {0, 0};
}
