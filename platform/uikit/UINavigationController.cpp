/*
 * Keeps a stack of child controllers and shows only the top one's view, under a navigation bar
 * that is made on first use. push, pop, popTo and setViewControllers edit stack_ and the parent
 * links, then call transition. transition sends appearance calls, refreshes the bar's items and
 * the tab bar, and places the arriving view. It then finishes at once or slides the views and
 * finishes when the slide ends. An unfinished slide's finish waits in pending_, and every stack
 * change runs it first, so at most one transition is in flight. placeChild sizes each child for
 * the bars above and below it and shifts its scroll view's insets to match.
 */
#include "uikit/UINavigationController.h"

#include <algorithm>

#include "uikit/UITabBarController.h"
#include "uikit/scroll/UIScrollView.h"

namespace {
constexpr double kPushDuration = 0.35;
// 64 points: the status bar plus the navigation bar.
constexpr CGFloat kTopBarsHeight = UINavigationBar::kStatusBarHeight + UINavigationBar::kBarHeight;
}  // namespace

UINavigationController::UINavigationController() = default;

std::shared_ptr<UINavigationController> UINavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& root) {
    auto nav = std::make_shared<UINavigationController>();
    // A null root leaves the stack empty.
    if (root) nav->setViewControllers({root});
    return nav;
}

std::shared_ptr<UITabBarItem> UINavigationController::tabBarItem() {
    // Without a tab bar item of its own, the controller shows its root board's item in the tab
    // bar.
    if (!hasOwnTabBarItem() && !stack_.empty()) return stack_.front()->tabBarItem();
    return UIViewController::tabBarItem();
}

std::shared_ptr<UINavigationBar> UINavigationController::navigationBar() {
    if (!bar_) {
        // The 320-point width is a placeholder that loadView and layoutChildren replace with the
        // view's width.
        bar_ = std::make_shared<UINavigationBar>(CGRectMake(0, UINavigationBar::kStatusBarHeight, 320, UINavigationBar::kBarHeight));
        bar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        // The bar holds the action, so capturing the controller strongly would make the two own
        // each other.
        std::weak_ptr<UINavigationController> weak = sharedAs<UINavigationController>();
        bar_->setBackAction([weak] {
            auto nav = weak.lock();
            if (!nav || !nav->bar_ || !nav->bar_->topItem()) return;
            // The default navigationBarShouldPopItem returns true, so a back tap pops with
            // animation.
            if (nav->navigationBarShouldPopItem(*nav->bar_, *nav->bar_->topItem())) nav->popViewControllerAnimated(true);
        });
        // updateBar does nothing before the bar exists, so the bar is filled with the stack's
        // items here.
        updateBar();
    }
    return bar_;
}

void UINavigationController::loadView() {
    UIViewController::loadView();
    auto bar = navigationBar();
    CGRect b = view()->bounds();
    bar->setFrame(CGRectMake(0, UINavigationBar::kStatusBarHeight, b.size.width, UINavigationBar::kBarHeight));
    bar->setHidden(navigationBarHidden_);
    view()->addSubview(bar);
    if (auto top = topViewController()) {
        auto child = top->view();
        placeChild(*top);
        // The child goes below the bar, so the bar draws over any content that reaches under it.
        view()->insertSubviewBelow(child, bar.get());
    }
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top) return nullptr;
    auto shown = top;
    while (shown->presentedViewController()) shown = shown->presentedViewController();
    return shown;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::childrenForAppearance() const {
    // Appearance calls are passed on only to the top child.
    if (auto top = topViewController()) return {top};
    return {};
}

bool UINavigationController::navigationBarShouldPopItem(UINavigationBar&, UINavigationItem&) { return true; }

bool UINavigationController::hidesBottomBar() const {
    // True when any controller in the stack asks, not only the top one.
    return std::any_of(stack_.begin(), stack_.end(), [](auto& c) { return c->hidesBottomBarWhenPushed(); });
}

void UINavigationController::notifyTabBar() {
    if (auto tabs = tabBarController()) tabs->updateTabBarVisibility();
}

void UINavigationController::updateBar() {
    if (!bar_) return;
    std::vector<std::shared_ptr<UINavigationItem>> items;
    // The bar's items follow the stack's order, so its back item belongs to the controller just
    // under the top.
    for (auto& c : stack_) items.push_back(c->navigationItem());
    bar_->setItems(std::move(items));
}

CGRect UINavigationController::frameForChild(const UIViewController& child) const {
    if (!isViewLoaded()) return CGRectZero;
    CGRect b = view_->bounds();
    CGFloat top = 0;
    bool barShown = !navigationBarHidden_ && bar_;
    if (barShown) {
        // A child reaches under the top bars only when it extends its top edge and the bar is
        // translucent or the child includes opaque bars; otherwise it starts at 64.
        bool under = (child.edgesForExtendedLayout() & UIRectEdgeTop) &&
                     (bar_->isTranslucent() || child.extendedLayoutIncludesOpaqueBars());
        if (!under) top = kTopBarsHeight;
    }
    CGFloat bottom = 0;
    // Under a translucent tab bar a view reaches the bottom unless it asks not to.
    if (auto tabs = tabBarController(); tabs && tabs->isTabBarShown() && !(child.edgesForExtendedLayout() & UIRectEdgeBottom))
        bottom = UITabBar::kHeight;
    // On a 480-point view with an opaque bar and no tab bar, the child is 416 tall; the height
    // never goes below 0.
    return CGRectMake(0, top, b.size.width, std::max(0.0, b.size.height - top - bottom));
}

void UINavigationController::placeChild(UIViewController& child) {
    CGRect frame = frameForChild(child);
    child.view_->setFrame(frame);
    adjustScrollViewInsets(child, frame);
}

// A view that reaches under the translucent bars gets its first scroll view inset by what
// the bars cover, so its first rows rest below the navigation bar and above the tab bar.
// Only the amount added here is ever taken back, so insets a board sets itself stay.
void UINavigationController::adjustScrollViewInsets(UIViewController& child, CGRect frame) {
    if (!child.automaticallyAdjustsScrollViewInsets() || !child.view_) return;
    UIScrollView* scroll = child.view_->contentScrollView();
    // The scroll view is looked up on the child's view, then on its first subview.
    if (!scroll && !child.view_->subviews().empty()) scroll = child.view_->subviews().front()->contentScrollView();
    if (!scroll) return;
    CGFloat viewHeight = view_ ? view_->bounds().size.height : 0;
    bool barShown = !navigationBarHidden_ && bar_;
    UIEdgeInsets wanted;
    // A child placed at y 0 wants 64 points on top; one placed at y 64 wants none.
    if (barShown && frame.origin.y < kTopBarsHeight) wanted.top = kTopBarsHeight - frame.origin.y;
    if (auto tabs = tabBarController(); tabs && tabs->isTabBarShown() && frame.maxY() > viewHeight - UITabBar::kHeight)
        wanted.bottom = frame.maxY() - (viewHeight - UITabBar::kHeight);
    UIEdgeInsets applied = child.barInsetsApplied_;
    // When nothing has changed since the last adjustment, the insets are left alone.
    if (wanted == applied) return;
    UIEdgeInsets inset = scroll->contentInset();
    // This is read before the inset changes: a scroll resting at its old top edge is moved to the
    // new one, so going from 0 to 64 moves an offset of 0 to -64.
    bool restingAtTop = scroll->contentOffset().y == -inset.top;
    // Only the difference is applied: a board's own inset of 10 plus 64 from the bars reads 74,
    // and returns to 10 when the bars no longer need it.
    inset.top += wanted.top - applied.top;
    inset.bottom += wanted.bottom - applied.bottom;
    child.barInsetsApplied_ = wanted;
    scroll->setContentInset(inset);
    if (restingAtTop) scroll->setContentOffset({scroll->contentOffset().x, -inset.top}, false);
}

void UINavigationController::layoutChildren() {
    if (!isViewLoaded()) return;
    if (bar_) {
        bar_->setHidden(navigationBarHidden_);
        // The bar always sits just under the status bar, across the full width.
        bar_->setFrame(CGRectMake(0, UINavigationBar::kStatusBarHeight, view_->bounds().size.width, UINavigationBar::kBarHeight));
    }
    if (pending_) return;  // a slide in flight owns the frames until it ends
    if (auto top = topViewController(); top && top->isViewLoaded()) placeChild(*top);
}

void UINavigationController::viewDidLayoutSubviews() { layoutChildren(); }

void UINavigationController::setNavigationBarHidden(bool hidden, bool) {
    navigationBarHidden_ = hidden;
    if (isViewLoaded()) view_->setNeedsLayout();
    layoutChildren();
}

void UINavigationController::finishPendingTransition() {
    if (!pending_) return;
    // pending_ is cleared before the finish runs, so a call back in from that finish finds nothing
    // pending.
    auto finish = std::move(pending_);
    pending_ = nullptr;
    finish();
}

void UINavigationController::transition(const std::shared_ptr<UIViewController>& from,
                                         const std::shared_ptr<UIViewController>& to, bool push, bool animated,
                                         std::function<void()> done) {
    // Holds the controller alive through this call and is the source of the weak pointer the
    // finish uses.
    auto keep = sharedAs<UINavigationController>();
    bool onScreen = appearance() == Appearance::Appeared;
    // The slide plays only on screen, between two different controllers.
    animated = animated && onScreen && from && to && from != to;
    // As on the phone, a board's view loads when its controller's view does: a tab not yet
    // shown keeps its root board's view unloaded.
    if (to && isViewLoaded()) to->loadViewIfNeeded();
    if (auto d = delegate(); d && to) d->willShowViewController(*this, *to, animated);
    // When setViewControllers keeps the same top, no appearance calls are made and the view is not
    // placed again.
    bool changes = from != to;
    if (onScreen && changes) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    updateBar();
    notifyTabBar();
    if (isViewLoaded() && to && changes) {
        auto child = to->view();
        placeChild(*to);
        // The view goes under the bar when the bar is in this view; otherwise it goes on top.
        if (bar_ && bar_->superview() == view_) view_->insertSubviewBelow(child, bar_.get());
        else view_->addSubview(child);
    }
    std::weak_ptr<UINavigationController> weak = keep;
    // The finish takes out the leaving view only if it is still here, places the arriving view
    // again after the slide, ends appearance, and runs done (the parent bookkeeping) before the
    // delegate hears didShow.
    auto finish = [weak, from, to, onScreen, changes, animated, done = std::move(done)] {
        auto nav = weak.lock();
        if (!nav) return;
        if (from && changes && from->isViewLoaded() && from->view_->superview() == nav->view_) from->view_->removeFromSuperview();
        if (to && to->isViewLoaded()) nav->placeChild(*to);
        if (onScreen && changes) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        if (done) done();
        if (auto d = nav->delegate(); d && to) d->didShowViewController(*nav, *to, animated);
    };
    if (!animated) {
        finish();
        return;
    }
    // The arriving view slides in from the right (push) or the leaving one slides out.
    pending_ = finish;
    // A new push or pop forces the old finish and raises the id, so the old slide's completion
    // finds a different id and does nothing.
    auto id = ++transitionId_;
    CGRect frame = frameForChild(*to);
    CGFloat width = frame.size.width;
    auto fromView = from->view_;
    auto toView = to->view_;
    // The starting frames are set without animation, so only the move to the end frames animates.
    UIView::performWithoutAnimation([&] {
        // On a 320-point view, a pushed view starts at x 320; on a pop, the revealed view starts
        // at -96, under the leaving one.
        toView->setFrame(CGRectOffset(frame, push ? width : -width * 0.3, 0));
        if (!push) view_->insertSubviewBelow(toView, fromView.get());
    });
    UIView::animateWithDuration(
        kPushDuration, 0, UIViewAnimationOptionCurveEaseInOut,
        [&] {
            toView->setFrame(frame);
            // On a push the leaving view drifts 30% to the left; on a pop it slides a full width
            // to the right.
            fromView->setFrame(CGRectOffset(fromView->frame(), push ? -width * 0.3 : width, 0));
        },
        [weak, id](bool) {
            if (auto nav = weak.lock(); nav && nav->transitionId_ == id) nav->finishPendingTransition();
        });
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    // Null, this controller, one already in the stack, and one owned by another parent are all
    // ignored.
    if (!controller || controller.get() == this) return;
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    if (controller->parentViewController()) return;
    finishPendingTransition();
    auto from = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    // Stays set until the transition's done step, where didMoveToParentViewController follows.
    controller->movingToParent_ = true;
    std::weak_ptr<UINavigationController> weak = sharedAs<UINavigationController>();
    transition(from, controller, true, animated, [weak, controller] {
        controller->movingToParent_ = false;
        if (auto nav = weak.lock()) controller->didMoveToParentViewController(nav.get());
    });
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    finishPendingTransition();
    // The root is never popped; popping it returns null.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    // The controller leaves the stack and is told now, but it is taken from its parent only when
    // the transition finishes.
    popped->willMoveToParentViewController(nullptr);
    popped->movingFromParent_ = true;
    transition(popped, topViewController(), false, animated, [popped] {
        popped->removeFromParentViewController();
        popped->movingFromParent_ = false;
    });
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(const UIViewController* controller,
                                                                                             bool animated) {
    finishPendingTransition();
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == controller; });
    // When the controller is missing or already on top, nothing is popped.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    for (auto& c : popped) {
        c->willMoveToParentViewController(nullptr);
        c->movingFromParent_ = true;
    }
    // Only the top one was on screen; the ones under it leave without appearance calls.
    for (std::size_t i = 0; i + 1 < popped.size(); ++i)
        if (popped[i]->isViewLoaded()) popped[i]->view_->removeFromSuperview();
    // The slide runs from the last popped controller, the only one on screen, to the new top.
    transition(popped.back(), topViewController(), false, animated, [popped] {
        for (auto& c : popped) {
            c->removeFromParentViewController();
            c->movingFromParent_ = false;
        }
    });
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated) {
    finishPendingTransition();
    // Missing entries, repeats and this controller itself are left out.
    std::vector<std::shared_ptr<UIViewController>> next;
    for (auto& c : controllers) {
        if (!c || c.get() == this || std::find(next.begin(), next.end(), c) != next.end()) continue;
        // A controller owned by another parent is left out too.
        if (c->parentViewController() && c->parentViewController().get() != this) continue;
        next.push_back(c);
    }
    auto from = topViewController();
    auto old = stack_;
    std::vector<std::shared_ptr<UIViewController>> removed;
    // Controllers in the old stack but not the new one are removed; those only in the new one
    // become children.
    for (auto& c : old)
        if (std::find(next.begin(), next.end(), c) == next.end()) removed.push_back(c);
    for (auto& c : next)
        if (std::find(old.begin(), old.end(), c) == old.end()) addChildViewController(c);
    for (auto& c : removed) {
        c->willMoveToParentViewController(nullptr);
        // The current top's view stays for transition to slide out and remove; other removed views
        // go now.
        if (c != from && c->isViewLoaded() && c->view_->superview() == view_) c->view_->removeFromSuperview();
    }
    stack_ = next;
    auto to = topViewController();
    std::weak_ptr<UINavigationController> weak = sharedAs<UINavigationController>();
    // It always counts as a push, so the new top slides in from the right even if it was lower in
    // the old stack. If the controller is gone by the end, the new children are not told they
    // moved to it.
    transition(from, to, true, animated, [weak, removed, old, next] {
        auto nav = weak.lock();
        for (auto& c : removed) c->removeFromParentViewController();
        for (auto& c : next)
            if (nav && std::find(old.begin(), old.end(), c) == old.end()) c->didMoveToParentViewController(nav.get());
    });
}
