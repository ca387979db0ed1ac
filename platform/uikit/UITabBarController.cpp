/*
 * Keeps the child controllers in tabs_ with selectedIndex_ and makes its tab bar lazily, routing
 * taps to tabTapped. Every selection change runs the same order: begin the appearance transitions,
 * update the index and the bar, call showSelected to swap the child view in under the bar, then
 * end the transitions. frameForChild and viewDidLayoutSubviews size the child according to whether
 * the bar is visible and opaque.
 */
#include "uikit/UITabBarController.h"

#include <algorithm>

#include "uikit/UINavigationController.h"
#include "uikit/UITabBarItem.h"

UITabBarController::UITabBarController() = default;

std::shared_ptr<UITabBar> UITabBarController::tabBar() {
    if (!tabBar_) {
        // The bar is made on the first call. The 320-point width is replaced by
        // viewDidLayoutSubviews once the view is loaded.
        tabBar_ = std::make_shared<UITabBar>(CGRectMake(0, 0, 320, UITabBar::kHeight));
        // The tap handler holds the controller weakly, so controller, bar and handler form no
        // cycle.
        std::weak_ptr<UITabBarController> weak = sharedAs<UITabBarController>();
        tabBar_->setTapHandler([weak](std::size_t index) {
            if (auto tabs = weak.lock()) tabs->tabTapped(index);
        });
        reloadTabBar();
    }
    return tabBar_;
}

void UITabBarController::loadView() {
    UIViewController::loadView();
    auto bar = tabBar();
    view()->addSubview(bar);
    // No previous view to remove on the first load; this just puts the selected child in.
    showSelected(nullptr);
    viewDidLayoutSubviews();
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
    // With no tabs, or an index past the end, there is no selection.
    return selectedIndex_ < tabs_.size() ? tabs_[selectedIndex_] : nullptr;
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::childrenForAppearance() const {
    // Only the selected child receives appearance calls.
    if (auto selected = selectedViewController()) return {selected};
    return {};
}

void UITabBarController::reloadTabBar() {
    if (!tabBar_) return;
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (auto& c : tabs_) items.push_back(c->tabBarItem());
    tabBar_->setItems(items);
    // The bar's selection is kept in step with selectedIndex_ after every reload.
    if (selectedIndex_ < items.size()) tabBar_->setSelectedItem(items[selectedIndex_]);
}

bool UITabBarController::isTabBarShown() const { return tabBar_ && !tabBar_->isHidden(); }

void UITabBarController::updateTabBarVisibility() {
    auto nav = std::dynamic_pointer_cast<UINavigationController>(selectedViewController());
    // The bar hides only while the selected child is a navigation controller whose hidesBottomBar
    // is true.
    bool hide = nav && nav->hidesBottomBar();
    if (tabBar_) tabBar_->setHidden(hide);
    viewDidLayoutSubviews();
}

CGRect UITabBarController::frameForChild() const {
    CGRect b = view_->bounds();
    // Under a translucent bar the child reaches the bottom; an opaque bar takes its room.
    bool takesRoom = tabBar_ && !tabBar_->isHidden() && !tabBar_->isTranslucent();
    // On a 667-point view with an opaque visible bar, the child gets 618 points; if the bar is
    // translucent or hidden, it gets all 667.
    return CGRectMake(0, 0, b.size.width, b.size.height - (takesRoom ? UITabBar::kHeight : 0));
}

void UITabBarController::viewDidLayoutSubviews() {
    if (!isViewLoaded()) return;
    CGRect b = view_->bounds();
    // The bar is pinned to the bottom, 49 points tall, across the full width.
    if (tabBar_) tabBar_->setFrame(CGRectMake(0, b.size.height - UITabBar::kHeight, b.size.width, UITabBar::kHeight));
    if (auto selected = selectedViewController(); selected && selected->isViewLoaded()) {
        selected->view_->setFrame(frameForChild());
        selected->view_->setNeedsLayout();
        // A navigation controller reserves room above the bar for its top view.
        selected->view_->layoutIfNeeded();
    }
}

void UITabBarController::showSelected(const std::shared_ptr<UIViewController>& previous) {
    if (!isViewLoaded()) return;
    auto selected = selectedViewController();
    // The old child's view leaves only if it differs from the new one and was ever loaded.
    if (previous && previous != selected && previous->isViewLoaded()) previous->view_->removeFromSuperview();
    if (selected) {
        auto child = selected->view();
        child->setFrame(frameForChild());
        // Inserting below the bar keeps the bar drawn over the child.
        if (tabBar_ && tabBar_->superview() == view_) view_->insertSubviewBelow(child, tabBar_.get());
        else view_->addSubview(child);
    }
    updateTabBarVisibility();
}

void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool) {
    std::vector<std::shared_ptr<UIViewController>> next;
    for (auto& c : controllers) {
        // Null entries, this controller itself and repeats are skipped; the first occurrence keeps
        // its place.
        if (!c || c.get() == this || std::find(next.begin(), next.end(), c) != next.end()) continue;
        next.push_back(c);
    }
    auto previous = selectedViewController();
    bool onScreen = appearance() == Appearance::Appeared;
    // Children that are no longer listed get willMove(nil), lose their view from this view, and
    // leave the parent, in that order.
    for (auto& c : tabs_)
        if (std::find(next.begin(), next.end(), c) == next.end()) {
            c->willMoveToParentViewController(nullptr);
            if (c->isViewLoaded() && c->view_->superview() == view_) c->view_->removeFromSuperview();
            c->removeFromParentViewController();
        }
    for (auto& c : next)
        if (c->parentViewController().get() != this) {
            // Only controllers not already children are added, so a kept child is not added twice.
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
    tabs_ = std::move(next);
    auto it = std::find(tabs_.begin(), tabs_.end(), previous);
    // The selection follows the previously selected controller to its new index; if it was
    // removed, the first tab is selected.
    selectedIndex_ = it != tabs_.end() ? static_cast<std::size_t>(it - tabs_.begin()) : 0;
    auto selected = selectedViewController();
    // Appearance transitions open before the views swap and close after, and only while on screen
    // and when the selection actually changed.
    if (onScreen && previous != selected) {
        if (previous) previous->beginAppearanceTransition(false, false);
        if (selected) selected->beginAppearanceTransition(true, false);
    }
    reloadTabBar();
    showSelected(previous);
    if (onScreen && previous != selected) {
        if (previous) previous->endAppearanceTransition();
        if (selected) selected->endAppearanceTransition();
    }
}

void UITabBarController::setSelectedIndex(std::size_t index) {
    // Indexes out of range and the current index are ignored.
    if (index >= tabs_.size() || index == selectedIndex_) return;
    // Holds the controller alive while the transitions and the handlers they call run.
    auto keep = sharedAs<UITabBarController>();
    auto previous = selectedViewController();
    auto next = tabs_[index];
    bool onScreen = appearance() == Appearance::Appeared;
    if (onScreen) {
        // The incoming view is loaded before its appearance transition begins.
        next->loadViewIfNeeded();
        if (previous) previous->beginAppearanceTransition(false, false);
        next->beginAppearanceTransition(true, false);
    }
    selectedIndex_ = index;
    if (tabBar_) tabBar_->setSelectedItem(next->tabBarItem());
    showSelected(previous);
    if (onScreen) {
        if (previous) previous->endAppearanceTransition();
        next->endAppearanceTransition();
    }
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
    auto it = std::find(tabs_.begin(), tabs_.end(), controller);
    if (it != tabs_.end()) setSelectedIndex(static_cast<std::size_t>(it - tabs_.begin()));
}

void UITabBarController::tabTapped(std::size_t index) {
    if (index >= tabs_.size()) return;
    auto keep = sharedAs<UITabBarController>();
    auto target = tabs_[index];
    // The delegate can veto a tap; after a veto nothing changes and didSelect is not sent.
    if (auto d = delegate(); d && !d->shouldSelectViewController(*this, *target)) return;
    // Tapping the tab already selected pops a navigation child back to its root.
    if (index == selectedIndex_) {
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(target)) nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    // didSelect is sent both for a re-tap and for a switch.
    if (auto d = delegate()) d->didSelectViewController(*this, *target);
}
