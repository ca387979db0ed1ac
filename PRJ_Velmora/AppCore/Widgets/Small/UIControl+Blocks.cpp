#include "AppCore/Widgets/Small/UIControl+Blocks.h"

namespace {

// The kept block, as the control's associated object.
class ActionHandlerBox : public NSObject {
public:
    explicit ActionHandlerBox(UIControlActionHandler handler) : handler(std::move(handler)) {}
    UIControlActionHandler handler;
};

char kActionHandlerKey;

}  // namespace

void addEventHandler(UIControl& control, UIControlActionHandler handler, UIControlEvents events) {
    control.setAssociatedObject(&kActionHandlerKey, Value::object(std::make_shared<ActionHandlerBox>(std::move(handler))));
    // The control is its own target; registering again for the same events adds nothing.
    control.removeTarget(&kActionHandlerKey, events);
    control.addTarget(&kActionHandlerKey, [](UIControl& sender) { callActionHandler(sender, sender); }, events);
}

void callActionHandler(UIControl& control, UIControl& sender) {
    auto box = control.associatedObject(&kActionHandlerKey).objectAs<ActionHandlerBox>();
    if (box && box->handler) box->handler(sender);
}
