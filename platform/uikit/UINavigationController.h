#pragma once
// A stack of controllers under a navigation bar: push, pop, pop to one, pop to the root,
// replace the stack. Each change tells the controllers leaving and arriving that their
// views will and did disappear and appear, in the platform's order; an animated change
// slides over 0.35 s of the run-loop clock and a change asked for meanwhile first
// finishes the one in flight.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <vector>

#include "uikit/UINavigationBar.h"
#include "uikit/UIViewController.h"

class UINavigationController;

class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void willShowViewController(UINavigationController&, UIViewController&, bool /*animated*/) {}
    virtual void didShowViewController(UINavigationController&, UIViewController&, bool /*animated*/) {}
};

class UINavigationController : public UIViewController {
public:
    UINavigationController();
    static std::shared_ptr<UINavigationController> initWithRootViewController(const std::shared_ptr<UIViewController>& root);
    std::string className() const override { return "UINavigationController"; }

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);
    std::shared_ptr<UIViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top controller, or what it presents.
    std::shared_ptr<UIViewController> visibleViewController() const;

    // A controller already in a stack (this or another) is not pushed again.
    virtual void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // The root stays: popping a stack of one does nothing and answers nothing.
    virtual std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    virtual std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    // Nothing happens for a controller that is not in the stack.
    virtual std::vector<std::shared_ptr<UIViewController>> popToViewController(const UIViewController* controller, bool animated);

    // Unless one was set on the navigation controller itself, the tab shows its root's item.
    std::shared_ptr<UITabBarItem> tabBarItem() override;

    std::shared_ptr<UINavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Whether some controller in the stack wants the tab bar hidden.
    bool hidesBottomBar() const;
    // The bar's back button asks this first; a subclass may answer false to keep the
    // board (and, say, ask the board whether to leave). The default pops.
    virtual bool navigationBarShouldPopItem(UINavigationBar& bar, UINavigationItem& item);

    // Ends a running push or pop at once.
    void finishPendingTransition();

    void loadView() override;
    void viewDidLayoutSubviews() override;

protected:
    std::vector<std::shared_ptr<UIViewController>> childrenForAppearance() const override;

private:
    void transition(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to, bool push,
                    bool animated, std::function<void()> done);
    void layoutChildren();
    CGRect frameForChild(const UIViewController& child) const;
    void placeChild(UIViewController& child);
    void adjustScrollViewInsets(UIViewController& child, CGRect frame);
    void updateBar();
    void notifyTabBar();

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> bar_;
    std::weak_ptr<UINavigationControllerDelegate> delegate_;
    std::function<void()> pending_;
    std::uint64_t transitionId_ = 0;
    bool navigationBarHidden_ = false;
};

VELMORA_PLATFORM_EXPORT_END
