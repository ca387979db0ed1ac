/*
 * Turns a bar-button item into the view a bar lays out. A custom view is returned as is, and
 * spaces get nothing. Anything else gets a sized system button tinted, titled and enabled from the
 * item, whose touch-up runs the item's action.
 */
#include "uikit/UIBarButtonItemView.h"

#include "uikit/UIButton.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {
// Only Done, Cancel, Edit, Save and Add have fallback titles; other system items get none and show
// only their image, if any.
std::string systemTitle(UIBarButtonSystemItem item) {
    switch (item) {
        case UIBarButtonSystemItem::Done: return "Done";
        case UIBarButtonSystemItem::Cancel: return "Cancel";
        case UIBarButtonSystemItem::Edit: return "Edit";
        case UIBarButtonSystemItem::Save: return "Save";
        case UIBarButtonSystemItem::Add: return "+";
        default: return {};
    }
}
}  // namespace

std::shared_ptr<UIView> makeBarButtonItemView(const std::shared_ptr<UIBarButtonItem>& item,
                                              const std::shared_ptr<UIColor>& barTint) {
    if (!item) return nullptr;
    // A custom view is returned untouched: the item's tint, enabled flag and action are not
    // applied to it.
    if (auto custom = item->customView()) return custom;
    if (item->isSystemItem() && (*item->systemItem() == UIBarButtonSystemItem::FixedSpace ||
                                 *item->systemItem() == UIBarButtonSystemItem::FlexibleSpace))
        return nullptr;
    auto button = UIButton::buttonWithType(UIButtonType::System);
    // The tint comes from the item, else from the bar, else from a fixed colour.
    auto tint = item->tintColor() ? item->tintColor() : barTint;
    button->setTintColor(tint ? tint : UIColor::colorWithRed(0, 122 / 255.0, 1, 1));
    if (item->image()) button->setImage(item->image());
    std::string title = item->title();
    if (title.empty() && item->isSystemItem()) title = systemTitle(*item->systemItem());
    if (!title.empty()) button->setTitle(title);
    button->titleLabel()->setFont(item->style() == UIBarButtonItemStyle::Done ? UIFont::boldSystemFontOfSize(17)
                                                                           : UIFont::systemFontOfSize(17));
    button->setEnabled(item->isEnabled());
    button->setAccessibilityLabel(title);
    // The button holds the item only weakly, so a tap after the item is gone does nothing.
    std::weak_ptr<UIBarButtonItem> weak = item;
    button->addTarget(nullptr, [weak](UIControl&) {
        if (auto it = weak.lock()) it->sendAction();
    }, UIControlEventTouchUpInside);
    // Sized last, after title, image and font are set, so the frame fits the final content.
    button->sizeToFit();
    return button;
}
