/*
 * Declares the tap recognizer: how many taps and fingers it needs, the touch overrides that drive
 * it, and the state kept for one gesture between reset calls. That state is the tap count, the
 * first tap's location and the timer waiting for the next tap.
 */
#pragma once
// Taps: the required number of taps, each ending within 0.35 s of the previous one and
// none straying more than 10 points.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include "foundation/RunLoop.h"
#include "uikit/UIGestureRecognizer.h"

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    std::string className() const override { return "UITapGestureRecognizer"; }

    int numberOfTapsRequired() const { return tapsRequired_; }
    // Values below one become one; for example 0 or -3 gives 1.
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    void waitForNextTap();
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    // Taps counted so far in the current gesture; reset sets it back to zero.
    int taps_ = 0;
    // Written only when taps_ is zero.
    CGPoint firstTapLocation_;
    // Set only while waiting for the next tap; invalidated and cleared on touch-down and reset.
    std::shared_ptr<NSTimer> timer_;
};

VELMORA_PLATFORM_EXPORT_END
