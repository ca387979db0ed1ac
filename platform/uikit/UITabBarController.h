#pragma once
// Controllers side by side under a tab bar. A tap on a tab asks the delegate first, which
// may refuse; switching tells the leaving and arriving controllers that their views will
// and did disappear and appear. A tap on the selected tab of a navigation controller
// returns it to its root.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <vector>

#include "uikit/UITabBar.h"
#include "uikit/UIViewController.h"

class UITabBarController;

class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(UITabBarController&, UIViewController&) { return true; }
    virtual void didSelectViewController(UITabBarController&, UIViewController&) {}
};

class UITabBarController : public UIViewController {
public:
    UITabBarController();
    std::string className() const override { return "UITabBarController"; }

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);
    std::size_t selectedIndex() const { return selectedIndex_; }
    // Out-of-range indices and controllers that are not tabs are ignored.
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);

    std::shared_ptr<UITabBar> tabBar();
    std::shared_ptr<UITabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // What a tap on a tab does: the delegate's say, then the selection.
    void tabTapped(std::size_t index);
    // The tabs' items changed (a controller set a new tab-bar item).
    void reloadTabBar();
    // The tab bar hides while the selected navigation controller asks for it.
    void updateTabBarVisibility();
    bool isTabBarShown() const;

    void loadView() override;
    void viewDidLayoutSubviews() override;

protected:
    std::vector<std::shared_ptr<UIViewController>> childrenForAppearance() const override;

private:
    void showSelected(const std::shared_ptr<UIViewController>& previous);
    CGRect frameForChild() const;

    std::vector<std::shared_ptr<UIViewController>> tabs_;
    std::size_t selectedIndex_ = 0;
    std::shared_ptr<UITabBar> tabBar_;
    std::weak_ptr<UITabBarControllerDelegate> delegate_;
};

VELMORA_PLATFORM_EXPORT_END
