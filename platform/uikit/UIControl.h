/*
 * Declares the event and state bit masks, the content alignment enums and the control class. Touch
 * handlers update the tracking, inside and highlighted flags and call the virtual tracking hooks.
 * They then send event bits that each registration's mask is tested against. Subclasses hook in
 * through the tracking methods, stateDidChange and the virtual setters.
 */
#pragma once
// Controls: a view that tracks a touch itself and sends actions for control events
// (touch down, touch up inside, value changed, editing events) to the targets added for
// them. A disabled control is not hit by touches.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <vector>

#include "uikit/UIView.h"

using UIControlEvents = unsigned long;
// Event bits are single flags that callers may or together; a registration fires when its mask
// shares any bit with the sent events.
inline constexpr UIControlEvents UIControlEventTouchDown = 1 << 0;
inline constexpr UIControlEvents UIControlEventTouchDownRepeat = 1 << 1;
inline constexpr UIControlEvents UIControlEventTouchDragInside = 1 << 2;
inline constexpr UIControlEvents UIControlEventTouchDragOutside = 1 << 3;
inline constexpr UIControlEvents UIControlEventTouchDragEnter = 1 << 4;
inline constexpr UIControlEvents UIControlEventTouchDragExit = 1 << 5;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1 << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1 << 7;
inline constexpr UIControlEvents UIControlEventTouchCancel = 1 << 8;
// Bit 12 lies outside both the touch and the editing masks, so only AllEvents or the bit itself
// covers it.
inline constexpr UIControlEvents UIControlEventValueChanged = 1 << 12;
inline constexpr UIControlEvents UIControlEventEditingDidBegin = 1 << 16;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1 << 17;
inline constexpr UIControlEvents UIControlEventEditingDidEnd = 1 << 18;
inline constexpr UIControlEvents UIControlEventEditingDidEndOnExit = 1 << 19;
// Covers bits 0 through 11, which includes every touch bit from TouchDown (bit 0) to TouchCancel
// (bit 8).
inline constexpr UIControlEvents UIControlEventAllTouchEvents = 0x0FFF;
// Covers bits 16 through 19, the four editing events.
inline constexpr UIControlEvents UIControlEventAllEditingEvents = 0x000F0000;
inline constexpr UIControlEvents UIControlEventAllEvents = 0xFFFFFFFF;

using UIControlState = unsigned;
// Zero, so state() equals Normal only when no other flag is set; test the other flags with &, not
// ==.
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1 << 0;
inline constexpr UIControlState UIControlStateDisabled = 1 << 1;
inline constexpr UIControlState UIControlStateSelected = 1 << 2;

// Each setter stores the value and asks for layout; Center is the default for both.
enum class UIControlContentHorizontalAlignment { Center, Left, Right, Fill };
enum class UIControlContentVerticalAlignment { Center, Top, Bottom, Fill };

class UIControl : public UIView {
public:
    using Action = std::function<void(UIControl& sender)>;

    explicit UIControl(CGRect frame = CGRectZero) : UIView(frame) {}
    std::string className() const override { return "UIControl"; }

    // Target-action: the target only identifies the registration for removal.
    void addTarget(const void* target, Action action, UIControlEvents events);
    // A missing target removes every action for the events.
    void removeTarget(const void* target, UIControlEvents events);
    UIControlEvents allControlEvents() const;
    std::size_t actionCount(UIControlEvents events) const;
    // The source file's touch handlers call this for every event they send, so a subclass override
    // sees touch events too.
    virtual void sendActionsForControlEvents(UIControlEvents events);

    bool isEnabled() const { return enabled_; }
    // Disabling also clears the highlighted and tracking flags.
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    UIControlState state() const;
    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment a);
    UIControlContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(UIControlContentVerticalAlignment a);

    // True from a begin hook that answered true until a continue hook answers false or the touch
    // ends or is cancelled.
    bool isTracking() const { return tracking_; }
    // Recomputed on each move and on touch up with 70 points of slack around the bounds; false
    // again after touch up or cancel.
    bool isTouchInside() const { return touchInside_; }

    // Subclasses refine tracking; answering false from begin/continue ends it.
    virtual bool beginTrackingWithTouch(UITouch& touch, UIEvent* event);
    // Called on each move only while tracking is still on.
    virtual bool continueTrackingWithTouch(UITouch& touch, UIEvent* event);
    // Called on touch up only if tracking was still on; the touch is never null there.
    virtual void endTrackingWithTouch(UITouch* touch, UIEvent* event);
    virtual void cancelTrackingWithEvent(UIEvent* event);

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    // Returns nothing while disabled; otherwise defers to UIView.
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override;
    // A plain single tap recogniser of another view does not take a control's tap.
    bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

protected:
    // Called when enabled, selected or highlighted change.
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    // One action with the target that identifies it and the bitmask of events it answers; the mask
    // shrinks on removal and the entry goes when it is empty.
    struct Registration {
        const void* target;
        Action action;
        UIControlEvents events;
    };
    bool insideForTracking(const UITouch& touch) const;
    // Kept in order of addition, which is also the order in which actions run.
    std::vector<Registration> actions_;
    UIControlContentHorizontalAlignment horizontalAlignment_ = UIControlContentHorizontalAlignment::Center;
    UIControlContentVerticalAlignment verticalAlignment_ = UIControlContentVerticalAlignment::Center;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
};

VELMORA_PLATFORM_EXPORT_END
