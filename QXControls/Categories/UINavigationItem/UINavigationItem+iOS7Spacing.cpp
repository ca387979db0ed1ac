/*
 * Puts a negative fixed space in front of navigation-bar items on system version 7 and later by
 * replacing the four item setters of every navigation item. The loader takes the current setters
 * first, and each replacement calls them to do the real setting. The version parsing turns dotted
 * version strings into numbers, so that the check compares numbers rather than text.
 */
#include "QXControls/Categories/UINavigationItem/UINavigationItem+iOS7Spacing.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "foundation/HostDevice.h"

namespace {

// Splits on dots; a part with no leading number counts as 0. Example: "7.1.2" gives {7, 1, 2},
// "7.x" gives {7, 0}.
std::vector<long> versionParts(const std::string& version) {
    std::vector<long> parts;
    std::stringstream in(version);
    std::string part;
    while (std::getline(in, part, '.')) {
        try {
            parts.push_back(std::stol(part));
        } catch (...) {
            parts.push_back(0);
        }
    }
    return parts;
}

// Both sides are padded with zeros to the same length, then compared part by part. Example: "10.3"
// against "7" is {10, 3} against {7, 0}, so true, whereas comparing the text would put "10" before
// "7".
bool versionAtLeast(const std::string& version, const std::string& minimum) {
    auto have = versionParts(version), want = versionParts(minimum);
    size_t n = std::max(have.size(), want.size());
    have.resize(n, 0);
    want.resize(n, 0);
    return have >= want;
}


}  // namespace

bool isIOS7(const UINavigationItem&) { return versionAtLeast(HostDevice::current().systemVersion(), "7"); }

std::shared_ptr<UIBarButtonItem> spacer(const UINavigationItem&) {
    auto item = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem::FixedSpace, {});
    item->setWidth(-15);
    return item;
}

// The guard matters: a second run would wrap the wrappers and put two spacers in front of each
// item.
void UINavigationItem_iOS7Spacing_load() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    auto& hooks = UINavigationItem::hooks();
    // Each replacement reaches the platform's own setters through what it replaced.
    auto leftSingle = hooks.setLeftBarButtonItem.current();
    auto leftList = hooks.setLeftBarButtonItems.current();
    auto rightSingle = hooks.setRightBarButtonItem.current();
    auto rightList = hooks.setRightBarButtonItems.current();

    hooks.setLeftBarButtonItem.exchange([=](UINavigationItem& ni, std::shared_ptr<UIBarButtonItem> item) {
        if (!isIOS7(ni)) return leftSingle(ni, item);
        // Clearing empties both the list and the single slot, so no earlier spacer is left behind.
        if (!item) {
            leftList(ni, {});
            leftSingle(ni, nullptr);
            return;
        }
        // The single slot is cleared first, so that the list, with the spacer in front, is what
        // the bar shows.
        leftSingle(ni, nullptr);
        leftList(ni, {spacer(ni), item});
    });
    hooks.setLeftBarButtonItems.exchange([=](UINavigationItem& ni, UIBarButtonItems items) {
        // An empty list gets no spacer, so clearing the items through the list setter still leaves
        // the bar empty.
        if (!isIOS7(ni) || items.empty()) return leftList(ni, std::move(items));
        items.insert(items.begin(), spacer(ni));
        leftList(ni, std::move(items));
    });
    hooks.setRightBarButtonItem.exchange([=](UINavigationItem& ni, std::shared_ptr<UIBarButtonItem> item) {
        if (!isIOS7(ni)) return rightSingle(ni, item);
        if (!item) {
            rightList(ni, {});
            rightSingle(ni, nullptr);
            return;
        }
        rightSingle(ni, nullptr);
        // Only an item with a view of its own gets the spacer on the right.
        if (item->customView()) rightList(ni, {spacer(ni), item});
        else rightSingle(ni, item);
    });
    hooks.setRightBarButtonItems.exchange([=](UINavigationItem& ni, UIBarButtonItems items) {
        if (!isIOS7(ni) || items.empty()) return rightList(ni, std::move(items));
        items.insert(items.begin(), spacer(ni));
        rightList(ni, std::move(items));
    });
}
