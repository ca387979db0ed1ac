/*
 * A fixed-size on/off control. A touch that lifts inside the bounds flips on_ and sends value
 * changed. drawRect paints, in order, the track, a border when off, a shadowed thumb, and a white
 * veil when disabled. Each setter records its value and asks for a redraw.
 */
#include "uikit/UISwitch.h"

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

UISwitch::UISwitch(CGRect frame) : UIControl(frame) {
    setOpaque(false);
    // The base constructor took the frame as given. This call trims it to 51 × 31 and keeps the
    // origin.
    setFrame(frame);
}

void UISwitch::setFrame(CGRect frame) {
    // The switch keeps its own size; only the origin is taken.
    UIControl::setFrame(CGRectMake(frame.origin.x, frame.origin.y, kWidth, kHeight));
}

void UISwitch::setOn(bool on, bool) {
    // Setting the current value again neither redraws nor has any other effect.
    if (on_ == on) return;
    on_ = on;
    setNeedsDisplay();
}

void UISwitch::setOnTintColor(std::shared_ptr<UIColor> color) {
    onTintColor_ = std::move(color);
    setNeedsDisplay();
}

void UISwitch::setThumbTintColor(std::shared_ptr<UIColor> color) {
    thumbTintColor_ = std::move(color);
    setNeedsDisplay();
}

void UISwitch::endTrackingWithTouch(UITouch* touch, UIEvent*) {
    // A touch that lifts outside the switch leaves it as it was.
    if (!touch || !isTouchInside()) return;
    setOn(!on_, true);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISwitch::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGRect track = CGRectInset(bounds(), 0.5, 0.5);
    // With no on tint, a fixed green is used. The border comes from the tint colour, or a light
    // grey when there is none.
    auto onColor = onTintColor_ ? onTintColor_ : UIColor::colorWithRed(76 / 255.0, 217 / 255.0, 100 / 255.0, 1);
    auto border = tintColor() ? tintColor() : UIColor::colorWithWhite(0.9, 1);
    context->beginPath();
    context->addRoundedRect(track, track.size.height / 2);
    context->setFillColor(on_ ? onColor : UIColor::whiteColor());
    context->fillPath();
    if (!on_) {
        context->beginPath();
        context->addRoundedRect(track, track.size.height / 2);
        context->setStrokeColor(border);
        context->setLineWidth(1.5);
        context->strokePath();
    }
    // The thumb is 27 points wide, with 2 points of margin. Off, it sits at x = 2; on, at x = 51 −
    // 2 − 27 = 22.
    CGFloat d = kHeight - 4;
    CGRect thumb = CGRectMake(on_ ? kWidth - 2 - d : 2, 2, d, d);
    context->setFillColor(UIColor::colorWithWhite(0, 0.15));
    // The shadow is the same circle one point lower, drawn first so the thumb covers all but its
    // bottom edge.
    context->fillEllipseInRect(CGRectOffset(thumb, 0, 1));
    context->setFillColor(thumbTintColor_ ? thumbTintColor_ : UIColor::whiteColor());
    context->fillEllipseInRect(thumb);
    // A half-white track shape over everything dims a disabled switch.
    if (!isEnabled()) {
        context->setFillColor(UIColor::colorWithWhite(1, 0.5));
        context->beginPath();
        context->addRoundedRect(track, track.size.height / 2);
        context->fillPath();
    }
}
