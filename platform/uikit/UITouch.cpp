/*
 * Converts the stored window-space location into the given view's coordinates, or returns it
 * unchanged without one.
 */
#include "uikit/UITouch.h"

#include "uikit/UIView.h"

CGPoint UITouch::locationInView(const UIView* view) const {
    return view ? view->convertPointFromView(location_, nullptr) : location_;
}

CGPoint UITouch::previousLocationInView(const UIView* view) const {
    return view ? view->convertPointFromView(previousLocation_, nullptr) : previousLocation_;
}
