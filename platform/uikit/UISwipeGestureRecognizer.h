/*
 * Declares the swipe recognizer and its direction flags. The direction type is a plain bit mask,
 * so setDirection can take several flags joined with |, and touchesMoved accepts a stroke when its
 * flag is in the mask. The touch count setter keeps a floor of one.
 */
#pragma once
// A quick stroke in one of the allowed directions: recognised once the finger has
// travelled 50 points that way while straying less than half as far sideways.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include "uikit/UIGestureRecognizer.h"

using UISwipeGestureRecognizerDirection = unsigned;
// Each direction holds its own bit, so Right | Left accepts strokes either way.
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionRight = 1 << 0;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionLeft = 1 << 1;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionUp = 1 << 2;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionDown = 1 << 3;

class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    std::string className() const override { return "UISwipeGestureRecognizer"; }

    UISwipeGestureRecognizerDirection direction() const { return direction_; }
    void setDirection(UISwipeGestureRecognizerDirection direction) { direction_ = direction; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    // Zero or negative counts become 1.
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    // By default only strokes to the right are recognised.
    UISwipeGestureRecognizerDirection direction_ = UISwipeGestureRecognizerDirectionRight;
    int touchesRequired_ = 1;
};

VELMORA_PLATFORM_EXPORT_END
