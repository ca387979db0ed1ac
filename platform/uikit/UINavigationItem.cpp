/*
 * Holds what a bar shows for one controller and calls the change handler after every setter so the
 * bar can redraw. The four bar-button setters go through one process-wide table of hooks built on
 * first use. The plain forms call whatever each hook now holds, while the animated forms call the
 * hook's original, so a replacement installed on the table reaches only the plain forms. Both
 * paths end in ownSetItems and then notify.
 */
#include "uikit/UINavigationItem.h"

#include <algorithm>

namespace {
// The platform's own setters: a single item replaces the list; nothing clears it. Missing
// items in a list are dropped.
void ownSetItems(UIBarButtonItems& slot, UIBarButtonItems items) {
    // Null entries are removed before the list is stored, so neither list, nor the front()
    // answered by the single-item getters, ever holds null.
    std::erase(items, nullptr);
    slot = std::move(items);
}
}  // namespace

UINavigationItem::Hooks& UINavigationItem::hooks() {
    // A function-local static is built once, on the first call, and the same Hooks instance is
    // answered every time, so a replacement made on it reaches every navigation item.
    static Hooks h{
        {[](UINavigationItem& ni, std::shared_ptr<UIBarButtonItem> item) {
            // A null item becomes an empty list, which empties the slot; otherwise the list holds
            // just that one item.
            ownSetItems(ni.leftItems_, item ? UIBarButtonItems{item} : UIBarButtonItems{});
            ni.notify();
        }},
        {[](UINavigationItem& ni, UIBarButtonItems items) {
            ownSetItems(ni.leftItems_, std::move(items));
            ni.notify();
        }},
        {[](UINavigationItem& ni, std::shared_ptr<UIBarButtonItem> item) {
            ownSetItems(ni.rightItems_, item ? UIBarButtonItems{item} : UIBarButtonItems{});
            ni.notify();
        }},
        {[](UINavigationItem& ni, UIBarButtonItems items) {
            ownSetItems(ni.rightItems_, std::move(items));
            ni.notify();
        }},
    };
    return h;
}

void UINavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    notify();
}
void UINavigationItem::setTitleView(std::shared_ptr<UIView> view) {
    titleView_ = std::move(view);
    notify();
}
void UINavigationItem::setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    backBarButtonItem_ = std::move(item);
    notify();
}
void UINavigationItem::setHidesBackButton(bool hides, bool) {
    hidesBackButton_ = hides;
    notify();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::leftBarButtonItem() const {
    return leftItems_.empty() ? nullptr : leftItems_.front();
}
std::shared_ptr<UIBarButtonItem> UINavigationItem::rightBarButtonItem() const {
    return rightItems_.empty() ? nullptr : rightItems_.front();
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    hooks().setLeftBarButtonItem(*this, std::move(item));
}
void UINavigationItem::setLeftBarButtonItems(UIBarButtonItems items) { hooks().setLeftBarButtonItems(*this, std::move(items)); }
void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    hooks().setRightBarButtonItem(*this, std::move(item));
}
void UINavigationItem::setRightBarButtonItems(UIBarButtonItems items) {
    hooks().setRightBarButtonItems(*this, std::move(items));
}
// The animated forms are separate entry points of the platform: the hooks do not wrap them.
void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool) {
    // Calls the hook's original rather than the hook itself, so any installed replacement is
    // bypassed; the animation flag is ignored.
    hooks().setLeftBarButtonItem.original()(*this, std::move(item));
}
void UINavigationItem::setLeftBarButtonItems(UIBarButtonItems items, bool) {
    hooks().setLeftBarButtonItems.original()(*this, std::move(items));
}
void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool) {
    hooks().setRightBarButtonItem.original()(*this, std::move(item));
}
void UINavigationItem::setRightBarButtonItems(UIBarButtonItems items, bool) {
    hooks().setRightBarButtonItems.original()(*this, std::move(items));
}
