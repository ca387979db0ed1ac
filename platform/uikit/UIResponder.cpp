/*
 * One process-wide weak slot holds the first responder. Becoming first responder asks the current
 * holder to resign, then stores a weak pointer to this object, so a destroyed responder leaves the
 * slot empty without any call. The touch methods forward to nextResponder and stop where it
 * returns null.
 */
#include "uikit/UIResponder.h"

namespace {
std::weak_ptr<UIResponder>& firstResponderSlot() {
    static std::weak_ptr<UIResponder> slot;
    return slot;
}
}  // namespace

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() { return firstResponderSlot().lock(); }

void UIResponder::forceResignFirstResponder() { firstResponderSlot().reset(); }

// Compares identity with the slot's object. An expired slot locks to null, which never equals
// this.
bool UIResponder::isFirstResponder() const { return firstResponderSlot().lock().get() == this; }

bool UIResponder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // If the current holder refuses to resign, the change is refused and it stays first responder.
    if (auto current = currentFirstResponder(); current && !current->resignFirstResponder()) return false;
    // weak_from_this is empty for an object not owned by a shared_ptr. Such an object cannot take
    // the slot.
    auto self = std::dynamic_pointer_cast<UIResponder>(weak_from_this().lock());
    if (!self) return false;  // only shared objects can be found again later
    firstResponderSlot() = self;
    return true;
}

bool UIResponder::resignFirstResponder() {
    // Resigning while not first responder counts as success and changes nothing.
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    firstResponderSlot().reset();
    return true;
}

void UIResponder::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}
void UIResponder::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}
void UIResponder::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}
void UIResponder::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}
