#pragma once
// A drag: begins once the finger has moved 10 points, changes as it moves, ends when it
// lifts. Translation counts from where the finger went down.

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
    CGPoint origin_;        // window coordinates the translation counts from
    CGPoint current_;
    CGPoint velocity_;      // window coordinates per second
    double lastTime_ = 0;
};
