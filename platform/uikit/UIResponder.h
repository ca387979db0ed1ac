#pragma once
// The responder chain: touches a view does not handle travel to its next responder
// (its controller when it is a controller's root view, else its superview; a
// controller's is its view's superview; the window's is the application).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "foundation/Value.h"
#include "uikit/UITouch.h"

class UIResponder : public NSObject {
public:
    virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The responder that currently takes keyboard input, if any.
    static std::shared_ptr<UIResponder> currentFirstResponder();
    // Clears the first responder without asking it (endEditing with force).
    static void forceResignFirstResponder();

    // Unhandled touches go up the chain.
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);
};

VELMORA_PLATFORM_EXPORT_END
