/*
 * Simulates two-finger gestures for tests. twoFingerDrag puts fingers 0 and 1 down in one window,
 * moves them in equal clock steps along straight lines, and lifts them at their last places.
 * pinchAt builds a level two-finger drag about a centre, and pinch aims that drag at a view after
 * checking that both finger points reach it. Screen points become window points by subtracting the
 * window frame's origin.
 */
#include "testing/UIDriver+TwoFingers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "testing/ViewDescription.h"
#include "uikit/UIView.h"
#include "uikit/UIWindow.h"

namespace {

// The fingers start 100 points apart, 50 on each side of the centre.
constexpr CGFloat kHalfSpread = 50;

// The front-most shown window that takes a touch at the screen point, and what it hits.
std::shared_ptr<UIView> hitAt(CGPoint point, std::shared_ptr<UIWindow>* hitWindow) {
    // allWindows is walked from its end, and each window found there is treated as in front of
    // those before it.
    auto windows = UIWindow::allWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto& window = *it;
        if (!window || window->isHidden()) continue;
        CGPoint local{point.x - window->frame().origin.x, point.y - window->frame().origin.y};
        if (auto hit = window->hitTest(local, nullptr)) {
            if (hitWindow) *hitWindow = window;
            return hit;
        }
    }
    return nullptr;
}

// Builds the " at (x, y)" suffix for failure messages; %g drops trailing zeros, so (10, 20.5).
std::string at(CGPoint p) {
    char text[64];
    std::snprintf(text, sizeof text, " at (%g, %g)", p.x, p.y);
    return text;
}

}  // namespace

DriverResult twoFingerDrag(UIDriver& driver, CGPoint from1, CGPoint from2, CGPoint to1, CGPoint to2, double seconds,
                           int steps, double holdSeconds) {
    // A non-finite place would put NaN into the hit tests and the interpolation.
    for (CGPoint p : {from1, from2, to1, to2})
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {false, "two fingers need finite places"};
    std::shared_ptr<UIWindow> window, second;
    if (!hitAt(from1, &window)) return {false, "nothing takes touches" + at(from1)};
    if (!hitAt(from2, &second)) return {false, "nothing takes touches" + at(from2)};
    // Both fingers' events go to a single window, so fingers starting in two windows cannot be
    // driven.
    if (window != second) return {false, "the two fingers start in different windows"};
    // Steps are clamped to 1..1000, and a bad duration falls back to 0.3 s; for example, 0.3 s
    // over 10 steps is 0.03 s a step.
    steps = std::clamp(steps, 1, 1000);
    double step = (std::isfinite(seconds) && seconds > 0 ? seconds : 0.3) / steps;
    CGPoint origin = window->frame().origin;
    auto local = [&](CGPoint p) { return CGPoint{p.x - origin.x, p.y - origin.y}; };
    auto between = [](CGPoint a, CGPoint b, double f) { return CGPoint{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; };
    // A touch already down is cancelled so that the two fingers start a fresh sequence.
    if (window->isTouchDown()) window->touchCancelled();
    window->fingerDown(0, local(from1));
    window->fingerDown(1, local(from2));
    for (int i = 1; i <= steps; ++i) {
        driver.advance(step);
        // Moving stops once the window holds fewer than two touches, yet both fingers are still
        // lifted below.
        if (window->touchCount() < 2) break;
        // f runs from 1/steps to 1; step 5 of 10 puts each finger halfway, and the last step
        // reaches to1 and to2.
        double f = double(i) / steps;
        window->fingersMoved({{0, local(between(from1, to1, f))}, {1, local(between(from2, to2, f))}});
    }
    if (holdSeconds > 0 && std::isfinite(holdSeconds)) driver.advance(holdSeconds);
    window->fingerUp(0, local(to1));
    window->fingerUp(1, local(to2));
    // Work queued by the lift, such as recogniser actions, runs before the result is returned.
    driver.runPending();
    return {true, {}};
}

DriverResult pinchAt(UIDriver& driver, CGPoint centre, CGFloat scale, double seconds) {
    if (!std::isfinite(scale) || scale <= 0) return {false, "a pinch needs a scale above 0"};
    // Scale 2 gives to=100, so the fingers end 200 apart; scale 0.5 gives 25, so they end 50
    // apart.
    CGFloat to = kHalfSpread * scale;
    return twoFingerDrag(driver, {centre.x - kHalfSpread, centre.y}, {centre.x + kHalfSpread, centre.y},
                         {centre.x - to, centre.y}, {centre.x + to, centre.y}, seconds);
}

DriverResult pinch(UIDriver& driver, const std::shared_ptr<UIView>& view, CGFloat scale, double seconds) {
    if (!view) return {false, "no view to pinch"};
    if (!driver.isVisible(*view)) return {false, describeView(*view) + " is not on screen"};
    auto window = view->window();
    // Only the part of the view inside its window is aimed at; its middle is then moved to screen
    // coordinates by the window origin.
    CGRect shown = CGRectIntersection(view->convertRectToView(view->bounds(), nullptr), window->bounds());
    CGPoint middle{shown.midX() + window->frame().origin.x, shown.midY() + window->frame().origin.y};
    for (CGFloat dx : {-kHalfSpread, kHalfSpread}) {
        CGPoint finger{middle.x + dx, middle.y};
        auto hit = hitAt(finger, nullptr);
        if (!hit) return {false, describeView(*view) + " takes no touches" + at(finger)};
        // A hit on the view, on a view inside it, or on one of its ancestors counts as reaching
        // it; anything else is reported as covering it.
        if (hit != view && !hit->isDescendantOfView(view.get()) && !view->isDescendantOfView(hit.get()))
            return {false, describeView(*view) + " is covered by " + describeView(*hit) + at(finger)};
    }
    return pinchAt(driver, middle, scale, seconds);
}
