#include "QXControls/Categories/UIButton/UIButton+Block.h"

#include "uikit/UIButton.h"

namespace {
const char UIButtonBlockKey = 0;

// The handler as an object a button can keep among its associated objects.
class HandlerBox : public NSObject {
public:
    explicit HandlerBox(UIButtonHandler handler) : handler(std::move(handler)) {}
    UIButtonHandler handler;
};
}  // namespace

void addTouchUpInsideEventHandler(UIButton& button, UIButtonHandler handler) {
    button.setAssociatedObject(&UIButtonBlockKey, Value::object(std::make_shared<HandlerBox>(std::move(handler))));
    // The button is its own target; registering again for the same target keeps one action.
    button.removeTarget(&UIButtonBlockKey, UIControlEventTouchUpInside);
    button.addTarget(&UIButtonBlockKey, [](UIControl& sender) {
        if (auto* tapped = dynamic_cast<UIButton*>(&sender)) actionTouched(*tapped);
    }, UIControlEventTouchUpInside);
}

void actionTouched(UIButton& button) {
    auto box = button.associatedObject(&UIButtonBlockKey).objectAs<HandlerBox>();
    if (box && box->handler) box->handler(button);
}
