#include "uikit/UIBarButtonItem.h"

// Each factory sets only the fields its kind needs, and the rest keep the class defaults, so every
// new item is enabled, Plain, zero-width and untinted.
std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithTitle(std::string title, UIBarButtonItemStyle style, Action action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithImage(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style,
                                                                Action action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

// A custom-view item gets no action, so sendAction does nothing for it until one is set.
std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithCustomView(std::shared_ptr<UIView> view) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem system, Action action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->systemItem_ = system;
    item->action_ = std::move(action);
    return item;
}

void UIBarButtonItem::sendAction() {
    if (!enabled_ || !action_) return;
    // Holds a strong reference and a copy of the action, so both the item and the closure outlive
    // the call even if the action drops the item's last owner or replaces itself through
    // setAction.
    auto keep = shared_from_this();
    auto action = action_;
    action(*this);
}
