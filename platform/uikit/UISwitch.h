/*
 * Declares the switch and the fixed size its code uses throughout. setFrame, sizeThatFits and
 * drawRect all take their numbers from kWidth and kHeight, so changing those two constants resizes
 * the whole control.
 */
#pragma once
// An on/off switch, 51 x 31 points whatever frame it is given; a tap flips it and sends
// value changed.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include "uikit/UIControl.h"

class UISwitch : public UIControl {
public:
    // Used by setFrame, sizeThatFits and the thumb position in drawRect.
    static constexpr CGFloat kWidth = 51;
    static constexpr CGFloat kHeight = 31;

    explicit UISwitch(CGRect frame = CGRectZero);
    std::string className() const override { return "UISwitch"; }

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::shared_ptr<UIColor> onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::shared_ptr<UIColor> color);
    std::shared_ptr<UIColor> thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(std::shared_ptr<UIColor> color);

    void setFrame(CGRect frame) override;
    // The size offered is ignored.
    CGSize sizeThatFits(CGSize) const override { return {kWidth, kHeight}; }
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void drawRect(CGRect rect) override;

private:
    // Off by default; only setOn and a tap change it.
    bool on_ = false;
    std::shared_ptr<UIColor> onTintColor_;
    std::shared_ptr<UIColor> thumbTintColor_;
};

VELMORA_PLATFORM_EXPORT_END
