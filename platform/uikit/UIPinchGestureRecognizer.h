#pragma once
// Two fingers moving apart or together: begins once their distance has changed by a few
// points, reports the scale (their distance now over their distance when they came down,
// or since the scale was last set) and the speed of that scale, and ends when either
// finger lifts. Its location is the middle of the two fingers. A single finger
// never makes a pinch: it fails when that finger lifts.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <vector>

#include "uikit/UIGestureRecognizer.h"

class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    std::string className() const override { return "UIPinchGestureRecognizer"; }

    CGFloat scale() const { return scale_; }
    // Usually set back to 1 after each change, so that the next one reports its own step.
    void setScale(CGFloat scale);
    // Scale per second.
    CGFloat velocity() const { return velocity_; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    // The distance of the first two fingers down; 0 with fewer.
    CGFloat spread() const;

    std::vector<std::shared_ptr<UITouch>> down_;
    CGFloat startSpread_ = 0;  // the distance the scale counts from
    CGFloat scale_ = 1;
    CGFloat velocity_ = 0;
    double lastTime_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
