#pragma once
// What a navigation bar shows for one controller: a title or title view, the left and
// right bar-button items and the back item its successor shows.
//
// The four item setters are hook points: a framework may replace them for the whole
// process when it loads (see MethodHook); inside a replacement, the implementation it was
// handed reaches the platform's own setter.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "uikit/MethodHook.h"
#include "uikit/UIBarButtonItem.h"

class UIView;

using UIBarButtonItems = std::vector<std::shared_ptr<UIBarButtonItem>>;

class UINavigationItem : public NSObject {
public:
    explicit UINavigationItem(std::string title = {}) : title_(std::move(title)) {}
    std::string className() const override { return "UINavigationItem"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    std::shared_ptr<UIView> titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIBarButtonItem> backBarButtonItem() const { return backBarButtonItem_; }
    void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);

    // The single-item getters answer the first item of the list.
    std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const;
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const;
    const UIBarButtonItems& leftBarButtonItems() const { return leftItems_; }
    const UIBarButtonItems& rightBarButtonItems() const { return rightItems_; }

    // The setters, through the hooks.
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    void setLeftBarButtonItems(UIBarButtonItems items);
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    void setRightBarButtonItems(UIBarButtonItems items);
    // The animated forms go straight to the platform's own setters (bars change without
    // animation here).
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated);
    void setLeftBarButtonItems(UIBarButtonItems items, bool animated);
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated);
    void setRightBarButtonItems(UIBarButtonItems items, bool animated);

    struct Hooks {
        MethodHook<void(UINavigationItem&, std::shared_ptr<UIBarButtonItem>)> setLeftBarButtonItem;
        MethodHook<void(UINavigationItem&, UIBarButtonItems)> setLeftBarButtonItems;
        MethodHook<void(UINavigationItem&, std::shared_ptr<UIBarButtonItem>)> setRightBarButtonItem;
        MethodHook<void(UINavigationItem&, UIBarButtonItems)> setRightBarButtonItems;
    };
    static Hooks& hooks();

    // Called by the bar showing this item whenever something it shows changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void notify() const {
        if (changed_) changed_();
    }
    std::string title_;
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UIBarButtonItem> backBarButtonItem_;
    UIBarButtonItems leftItems_;
    UIBarButtonItems rightItems_;
    bool hidesBackButton_ = false;
    std::function<void()> changed_;
};

VELMORA_PLATFORM_EXPORT_END
