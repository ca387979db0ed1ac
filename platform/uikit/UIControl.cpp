/*
 * Turns raw touches into control events and delivers them to registered actions. Each touch
 * handler uses only the first touch in its set. It updates the tracking, inside and highlighted
 * flags, calls the overridable tracking hooks, and then calls sendActionsForControlEvents. That
 * call matches each registration's event mask against the event bits being sent. The state setters
 * funnel every visible change into stateDidChange. Hit testing and the gesture hook keep a
 * disabled control, or a plain tap recogniser of another view, from taking the touch.
 */
#include "uikit/UIControl.h"

#include <algorithm>

#include "uikit/UITapGestureRecognizer.h"

namespace {
// A finger that strays this far outside a control still counts as inside, as on a device.
constexpr CGFloat kTrackingSlack = 70;
}  // namespace

// A null action or an empty mask is ignored. Registering the same target twice keeps two
// registrations, and both run when their events are sent.
void UIControl::addTarget(const void* target, Action action, UIControlEvents events) {
    if (!action || events == 0) return;
    actions_.push_back({target, std::move(action), events});
}

void UIControl::removeTarget(const void* target, UIControlEvents events) {
    for (auto& r : actions_)
        if (!target || r.target == target) r.events &= ~events;
    // A registration is dropped only once its mask has no bits left, so it can survive several
    // partial removals.
    std::erase_if(actions_, [](const Registration& r) { return r.events == 0; });
}

// The union of every registration's mask, or 0 when nothing is registered.
UIControlEvents UIControl::allControlEvents() const {
    UIControlEvents all = 0;
    for (auto& r : actions_) all |= r.events;
    return all;
}

std::size_t UIControl::actionCount(UIControlEvents events) const {
    // A registration counts once even if it matches several of the given bits.
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [&](const Registration& r) { return (r.events & events) != 0; }));
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
    // Holds the control for the whole call, so an action that drops the last owner cannot destroy
    // it mid-loop.
    auto keep = sharedAs<UIControl>();
    // Copied: an action may add or remove actions.
    auto actions = actions_;
    for (auto& r : actions)
        if (r.events & events) r.action(*this);
}

void UIControl::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Disabling drops highlight and tracking directly rather than through setHighlighted, so one
    // change gives only one stateDidChange. Re-enabling does not restore them.
    if (!enabled) {
        highlighted_ = false;
        tracking_ = false;
    }
    stateDidChange();
}

void UIControl::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

UIControlState UIControl::state() const {
    // The flags are or-ed together; for example, highlighted and selected gives 1|4 = 5.
    UIControlState s = UIControlStateNormal;
    if (highlighted_) s |= UIControlStateHighlighted;
    if (!enabled_) s |= UIControlStateDisabled;
    if (selected_) s |= UIControlStateSelected;
    return s;
}

void UIControl::setContentHorizontalAlignment(UIControlContentHorizontalAlignment a) {
    horizontalAlignment_ = a;
    setNeedsLayout();
}

void UIControl::setContentVerticalAlignment(UIControlContentVerticalAlignment a) {
    verticalAlignment_ = a;
    setNeedsLayout();
}

bool UIControl::beginTrackingWithTouch(UITouch&, UIEvent*) { return true; }
bool UIControl::continueTrackingWithTouch(UITouch&, UIEvent*) { return true; }
void UIControl::endTrackingWithTouch(UITouch*, UIEvent*) {}
void UIControl::cancelTrackingWithEvent(UIEvent*) {}

bool UIControl::insideForTracking(const UITouch& touch) const {
    // Negative insets grow the bounds by the slack on every side. For example, 100x44 bounds
    // become a 240x184 area from (-70,-70), so a touch at (150,20) still counts as inside.
    CGRect area = CGRectInset(bounds(), -kTrackingSlack, -kTrackingSlack);
    return area.contains(touch.locationInView(this));
}

void UIControl::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty() || !enabled_) return;
    auto keep = sharedAs<UIControl>();
    auto& touch = *touches.front();
    // The flags are set before the actions are sent, so TouchDown actions already see the control
    // as tracking and highlighted.
    touchInside_ = true;
    tracking_ = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    UIControlEvents events = UIControlEventTouchDown;
    // The second tap of a double tap sends TouchDown|TouchDownRepeat in one call, so an action
    // registered for both runs once.
    if (touch.tapCount() > 1) events |= UIControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void UIControl::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty() || !enabled_) return;
    auto keep = sharedAs<UIControl>();
    auto& touch = *touches.front();
    bool wasInside = touchInside_;
    touchInside_ = insideForTracking(touch);
    setHighlighted(touchInside_);
    // Once continueTrackingWithTouch answers false, tracking stays off for the rest of the touch,
    // but drag events keep being sent.
    if (tracking_) tracking_ = continueTrackingWithTouch(touch, event);
    UIControlEvents events = touchInside_ ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    // Enter or Exit is added only on a crossing. A move that leaves the slack area sends
    // DragOutside|DragExit; later moves outside send DragOutside alone.
    if (wasInside != touchInside_) events |= touchInside_ ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void UIControl::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty() || !enabled_) return;
    auto keep = sharedAs<UIControl>();
    auto& touch = *touches.front();
    touchInside_ = insideForTracking(touch);
    if (tracking_) endTrackingWithTouch(&touch, event);
    tracking_ = false;
    setHighlighted(false);
    // touchInside_ is cleared only after the actions run, so TouchUpInside actions still see
    // isTouchInside() true.
    sendActionsForControlEvents(touchInside_ ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
    touchInside_ = false;
}

void UIControl::touchesCancelled(const UITouchSet&, UIEvent* event) {
    // Unlike the other handlers, this one neither checks enabled_ nor looks at the touches, so
    // TouchCancel is always sent.
    auto keep = sharedAs<UIControl>();
    if (tracking_) cancelTrackingWithEvent(event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel);
}

std::shared_ptr<UIView> UIControl::hitTest(CGPoint point, UIEvent* event) {
    // A disabled control returns no view without asking UIView, so neither it nor any of its
    // subviews is found by this call.
    if (!enabled_) return nullptr;
    return UIView::hitTest(point, event);
}

bool UIControl::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
    auto tap = dynamic_cast<UITapGestureRecognizer*>(&recognizer);
    // A recogniser on the control itself, or one needing two taps or two touches, is still allowed
    // to begin.
    if (tap && recognizer.view().get() != this && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1)
        return false;
    return true;
}
