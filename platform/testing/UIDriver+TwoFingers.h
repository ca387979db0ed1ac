#pragma once
// Two-finger gestures for the UI driver: fingers put down together, moved together and
// lifted, through the window's hit-testing and gesture recognisers, on the host's clock.

#include <memory>

#include "testing/UIDriver.h"

// Two fingers moved together from their first places to their last (screen points) over
// the given time, then lifted after the hold; fails when either would land on nothing.
DriverResult twoFingerDrag(UIDriver& driver, CGPoint from1, CGPoint from2, CGPoint to1, CGPoint to2,
                           double seconds = 0.3, int steps = 10, double holdSeconds = 0);
// A pinch about a point: two fingers 100 points apart on a level line through it, spread
// (scale above 1) or drawn together (below 1) to scale times that distance.
DriverResult pinchAt(UIDriver& driver, CGPoint centre, CGFloat scale, double seconds = 0.3);
// The same about the middle of the view's part inside its window; fails, naming what is in
// the way, when either finger would not reach the view.
DriverResult pinch(UIDriver& driver, const std::shared_ptr<UIView>& view, CGFloat scale, double seconds = 0.3);
