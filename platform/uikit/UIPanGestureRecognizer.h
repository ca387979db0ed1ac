#pragma once
// A drag: begins once the fingers have moved 10 points, changes as they move, ends when
// the last lifts. It follows the middle of the fingers down, so a finger that comes or
// goes moves nothing, and translation counts from where the first went down.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <vector>

#include "uikit/UIGestureRecognizer.h"

class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    std::string className() const override { return "UIPanGestureRecognizer"; }

    // In the coordinate system of the given view (the window's when missing).
    CGPoint translationInView(const UIView* view) const;
    void setTranslation(CGPoint translation, const UIView* view);
    // Points per second, from the last two moves.
    CGPoint velocityInView(const UIView* view) const;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    // The middle of the fingers down, leaving out those given.
    CGPoint middleWithout(const UITouchSet& leaving) const;
    // Keeps the translation as it is while the middle jumps to a new place.
    void rebase(CGPoint middle);

    std::vector<std::shared_ptr<UITouch>> down_;  // this pan's fingers now down
    CGPoint origin_;        // window coordinates the translation counts from
    CGPoint current_;
    CGPoint velocity_;      // window coordinates per second
    double lastTime_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
