/*
 * Implements the view controller: lazy loading of its root view, containment of child controllers,
 * appearance callbacks passed down to children whose views sit in its view's tree, and modal
 * presentation and dismissal. Presentation state lives on the root of a containment chain:
 * presented_ holds the presented controller and presenting_ points back weakly. Presenting adds
 * the controller's view to the window and slides it up; dismissing slides the topmost of the
 * presented chain down and unlinks the whole chain. An animated transition parks its finishing
 * step in pendingPresentation_, and each later present or dismiss runs that step first so
 * appearance callbacks stay paired. A registry of live controllers feeds LiveCounts.
 */
#include "uikit/UIViewController.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/LiveCounts.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIScreen.h"
#include "uikit/UITabBarController.h"
#include "uikit/UITabBarItem.h"
#include "uikit/UIWindow.h"

namespace {
constexpr double kPresentationDuration = 0.4;
// The total is kept apart from the set so boards() can read it without taking the lock; the set
// under liveBoardsLock serves only the per-class breakdown.
std::atomic<long> gLiveBoards{0};

std::mutex& liveBoardsLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_set<const UIViewController*>& liveBoards() {
    // Allocated once and never freed, so controllers destroyed during program exit can still erase
    // themselves from it.
    static auto* boards = new std::unordered_set<const UIViewController*>;
    return *boards;
}
}  // namespace

UIViewController::UIViewController() {
    ++gLiveBoards;
    std::lock_guard hold(liveBoardsLock());
    liveBoards().insert(this);
}

UIViewController::~UIViewController() {
    --gLiveBoards;
    {
        std::lock_guard hold(liveBoardsLock());
        liveBoards().erase(this);
    }
    // Clears the view's back-pointer so the view's viewController() answers nothing once its
    // controller is gone.
    if (view_) view_->viewController_.reset();
}

long LiveCounts::boards() { return gLiveBoards; }

std::map<std::string, long> LiveCounts::boardsByClass() {
    std::map<std::string, long> counts;
    std::lock_guard hold(liveBoardsLock());
    // Keyed by the virtual className, so two navigation controllers and one plain controller give
    // two entries with counts 2 and 1.
    for (auto board : liveBoards()) ++counts[board->className()];
    return counts;
}

std::shared_ptr<UIView> UIViewController::view() {
    // loadingView_ stops re-entry: a view() call made from inside loadView returns null instead of
    // recursing. viewDidLoad runs after the flag is cleared, so it may call view() freely.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) setView(std::make_shared<UIView>(UIScreen::mainScreen()->bounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
    // Setting the same view again is a no-op; the old view's back-pointer is cleared so only one
    // controller claims a view.
    if (view_ == view) return;
    if (view_) view_->viewController_.reset();
    view_ = std::move(view);
    // sharedAs only yields a controller when this one is owned by a shared_ptr; otherwise the
    // view's back-pointer stays empty.
    if (view_) view_->viewController_ = sharedAs<UIViewController>();
}

void UIViewController::loadView() { setView(std::make_shared<UIView>(UIScreen::mainScreen()->bounds())); }

// ---- appearance

std::vector<std::shared_ptr<UIViewController>> UIViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<UIViewController>> result;
    if (!view_) return result;
    // Only loaded children whose views are inside this view's tree receive forwarded appearance
    // calls; a child whose view has not been placed is skipped.
    for (auto& child : children_)
        if (child->isViewLoaded() && child->view_->isDescendantOfView(view_.get())) result.push_back(child);
    return result;
}

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    // Holds a strong reference so a callback that drops the last outside owner cannot destroy the
    // controller mid-call.
    auto keep = sharedAs<UIViewController>();
    // Returns early when isVisible() already matches the requested direction.
    if (isAppearing && isVisible()) return;
    if (!isAppearing && !isVisible()) return;
    if (isAppearing) loadViewIfNeeded();
    appearance_ = isAppearing ? Appearance::Appearing : Appearance::Disappearing;
    appearanceAnimated_ = animated;
    if (isAppearing) viewWillAppear(animated);
    else viewWillDisappear(animated);
    // The children are recorded at begin so end reaches the same set even if the tree changes in
    // between.
    appearanceChildren_ = childrenForAppearance();
    for (auto& child : appearanceChildren_) child->beginAppearanceTransition(isAppearing, animated);
}

void UIViewController::endAppearanceTransition() {
    auto keep = sharedAs<UIViewController>();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // An end with no begin before it does nothing and does not reach the children.
        return;
    }
    // Moved out and cleared before the loop, so a child callback that begins a new transition can
    // record a fresh list.
    auto children = std::move(appearanceChildren_);
    appearanceChildren_.clear();
    for (auto& child : children) child->endAppearanceTransition();
}

// ---- items

void UIViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // navigationItem() creates the item on demand, so the navigation item always receives the
    // title; the tab bar item is updated only if one exists already.
    navigationItem()->setTitle(title_);
    if (tabBarItem_) tabBarItem_->setTitle(title_);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_shared<UINavigationItem>(title_);
    return navigationItem_;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<UITabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void UIViewController::setTabBarItem(std::shared_ptr<UITabBarItem> item) {
    tabBarItem_ = std::move(item);
    // Tells a tab bar controller parent to rebuild its bar so the new item shows.
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(parentViewController())) tabs->reloadTabBar();
}

// ---- containment

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    if (!child || child.get() == this) return;
    // A controller cannot contain one of its own ancestors.
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (p == child) return;
    // Re-adding to the same parent does nothing; otherwise the child leaves its old parent
    // (receiving didMoveToParentViewController(nullptr)) before willMove is sent.
    if (child->parentViewController().get() == this) return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = sharedAs<UIViewController>();
}

void UIViewController::removeFromParentViewController() {
    auto parent = parentViewController();
    if (!parent) return;
    // Erasing from the parent's list may drop the last owner, so this keeps the controller alive
    // until the method ends.
    auto keep = sharedAs<UIViewController>();
    std::erase_if(parent->children_, [&](auto& c) { return c.get() == this; });
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
    // The containment chain is searched first; failing that, the presentation root's presenter is
    // asked, recursively, so a controller presented from inside a tab controller still finds it.
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(p)) return tabs;
    // A presented controller answers its presenter's.
    auto root = std::const_pointer_cast<UIViewController>(sharedAs<UIViewController>());
    while (root && root->parentViewController()) root = root->parentViewController();
    if (root && root->presentingViewController()) {
        auto presenter = root->presentingViewController();
        if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(presenter)) return tabs;
        return presenter->tabBarController();
    }
    return nullptr;
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
    // The responder chain continues to the view's superview, else to the presenter.
    if (view_)
        if (auto superview = view_->superview()) return superview;
    if (auto presenter = presenting_.lock()) return presenter;
    return nullptr;
}

// ---- hooks

UIViewController::Hooks& UIViewController::hooks() {
    // The default hook does nothing; as a function-local static it can be replaced once and every
    // controller then calls the replacement.
    static Hooks h{{[](UIViewController&, UITableView&, UITableViewCell&, const NSIndexPath&) {}}};
    return h;
}

void UIViewController::tableViewWillDisplayCell(UITableView& table, UITableViewCell& cell, const NSIndexPath& indexPath) {
    hooks().tableViewWillDisplayCell(*this, table, cell, indexPath);
}

// ---- presentation

std::shared_ptr<UIViewController> UIViewController::presentationRoot() {
    auto root = sharedAs<UIViewController>();
    while (root && root->parentViewController()) root = root->parentViewController();
    return root;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
    auto root = std::const_pointer_cast<UIViewController>(sharedAs<UIViewController>());
    while (root && root->parentViewController()) root = root->parentViewController();
    // Only the root of a containment chain holds presenting_; its children answer through it.
    return root ? root->presenting_.lock() : nullptr;
}

void UIViewController::finishPresentationTransition() {
    if (!pendingPresentation_) return;
    // Moved out and cleared before the call, so a finish step that starts another transition
    // cannot re-run itself, and a second call is a no-op.
    auto finish = std::move(pendingPresentation_);
    pendingPresentation_ = nullptr;
    finish();
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
    auto presenter = presentationRoot();
    // Presentation acts on the containment root: a child inside a navigation controller presents
    // from the navigation controller.
    if (!controller || !presenter || controller == presenter) return;
    // Runs any finishing step left by an animation still in flight so its appearance callbacks end
    // before new ones begin.
    presenter->finishPresentationTransition();
    // A root presents one controller at a time; a second attempt is logged and dropped.
    if (presenter->presented_) {
        NSLog("Warning: %s is already presenting %s", presenter->className().c_str(),
                     presenter->presented_->className().c_str());
        return;
    }
    // A controller already presented or contained elsewhere is ignored without a log.
    if (controller->presenting_.lock() || controller->parentViewController()) return;
    // The presented view is added to the presenter's window, so a presenter with no window cannot
    // present.
    auto window = presenter->isViewLoaded() ? presenter->view_->window() : nullptr;
    if (!window) {
        NSLog("Warning: %s's view is not in the window hierarchy", presenter->className().c_str());
        return;
    }
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->loadViewIfNeeded();
    controller->beingPresented_ = true;
    // Over-full-screen and over-current-context styles leave the presenter showing underneath, so
    // it gets no disappear callbacks.
    bool coversPresenter = controller->modalPresentationStyle_ != UIModalPresentationStyle::OverFullScreen &&
                           controller->modalPresentationStyle_ != UIModalPresentationStyle::OverCurrentContext;
    if (coversPresenter) presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    auto view = controller->view_;
    CGRect bounds = window->bounds();
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    window->addSubview(view);
    // The closure holds presenter and controller strongly, so while parked in pendingPresentation_
    // it keeps the presented controller alive.
    auto finish = [presenter, controller, coversPresenter, completion = std::move(completion)] {
        controller->endAppearanceTransition();
        if (coversPresenter) presenter->endAppearanceTransition();
        controller->beingPresented_ = false;
        if (completion) completion();
    };
    if (!animated) {
        // Without animation the frame is set and all callbacks finish before this call returns.
        view->setFrame(bounds);
        finish();
        return;
    }
    // Starts one window height lower, set without animation so only the slide up animates: in a
    // 320x568 window the frame moves from y 568 to 0 over 0.4 s.
    UIView::performWithoutAnimation([&] { view->setFrame(CGRectOffset(bounds, 0, bounds.size.height)); });
    presenter->pendingPresentation_ = finish;
    // Weak so the animation does not keep a released presenter; if a newer transition already ran
    // the parked step, finishPresentationTransition finds nothing and returns.
    std::weak_ptr<UIViewController> weakPresenter = presenter;
    UIView::animateWithDuration(
        kPresentationDuration, 0, UIViewAnimationOptionCurveEaseOut, [&] { view->setFrame(bounds); },
        [weakPresenter](bool) {
            if (auto p = weakPresenter.lock()) p->finishPresentationTransition();
        });
}

void UIViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto root = presentationRoot();
    if (!root) return;
    // Called on a presenter, this dismisses what it presents; called on a presented controller,
    // whose root presents nothing, it asks that root's presenter.
    std::shared_ptr<UIViewController> presenter = root->presented_ ? root : root->presenting_.lock();
    if (!presenter) return;
    presenter->finishPresentationTransition();
    auto dismissed = presenter->presented_;
    if (!dismissed) return;
    // Everything presented on top of the dismissed controller goes with it; the topmost is
    // the one the user sees leave.
    std::vector<std::shared_ptr<UIViewController>> chain{dismissed};
    // Walks up to the topmost presented controller, settling each link's pending step first: if A
    // presents B and B presents C, dismissing from A gives chain B, C with C on top.
    while (chain.back()->presented_) {
        chain.back()->finishPresentationTransition();
        chain.push_back(chain.back()->presented_);
    }
    auto top = chain.back();
    // Whether the presenter reappears depends on the style of the controller it presented, not of
    // the topmost.
    bool coveredPresenter = dismissed->modalPresentationStyle_ != UIModalPresentationStyle::OverFullScreen &&
                            dismissed->modalPresentationStyle_ != UIModalPresentationStyle::OverCurrentContext;
    for (auto& c : chain) c->beingDismissed_ = true;
    // At the start only the topmost and, if it was covered, the presenter receive animated
    // callbacks.
    top->beginAppearanceTransition(false, animated);
    if (coveredPresenter) presenter->beginAppearanceTransition(true, animated);
    auto finish = [presenter, chain, top, coveredPresenter, completion = std::move(completion)] {
        // Works from the topmost down, taking each view out of its superview.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& c = *it;
            if (c->isViewLoaded()) c->view_->removeFromSuperview();
            // Those under the topmost were covered already and leave without callbacks.
            if (c != top && c->isVisible()) {
                c->beginAppearanceTransition(false, false);
                c->endAppearanceTransition();
            }
            // Clears both directions of each link, so once finished the presenter presents
            // nothing.
            if (auto p = c->presenting_.lock()) p->presented_.reset();
            c->presenting_.reset();
            c->beingDismissed_ = false;
        }
        if (coveredPresenter) presenter->endAppearanceTransition();
        top->endAppearanceTransition();
        if (completion) completion();
    };
    // When the topmost never loaded a view there is nothing to slide, so everything finishes at
    // once.
    if (!animated || !top->isViewLoaded()) {
        finish();
        return;
    }
    presenter->pendingPresentation_ = finish;
    auto view = top->view_;
    // Slides the topmost view down by its own height from its current frame with an ease-in curve,
    // then finishes.
    CGRect frame = view->frame();
    std::weak_ptr<UIViewController> weakPresenter = presenter;
    UIView::animateWithDuration(
        kPresentationDuration, 0, UIViewAnimationOptionCurveEaseIn,
        [&] { view->setFrame(CGRectOffset(frame, 0, frame.size.height)); },
        [weakPresenter](bool) {
            if (auto p = weakPresenter.lock()) p->finishPresentationTransition();
        });
}
