/*
 * The shared state machine of the refresh controls: the state, the pull percent with optional
 * alpha tracking, and attachment as both a subview and a scroll observer of one scroll view.
 * beginRefreshing changes the state at once but runs the action on a later turn of the main run
 * loop. Subclasses react to changes through setState and showState.
 */
#include "kits/refresh/RefreshComponent.h"

#include <algorithm>

#include "foundation/RunLoop.h"
#include "uikit/graphics/UIColor.h"

RefreshComponent::RefreshComponent(CGFloat height) : UIView(CGRectMake(0, 0, 0, height)), height_(height) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    setBackgroundColor(UIColor::clearColor());
}

void RefreshComponent::beginRefreshing() {
    if (state_ == RefreshState::Refreshing) return;
    setPullingPercent(1);
    setState(RefreshState::Refreshing);
    // The action runs after the control shows its refreshing state, never inside the
    // touch or call that started it.
    auto weak = std::weak_ptr<NSObject>(weak_from_this());
    // The weak reference keeps the action from running after the control is gone, and the state
    // check skips it if endRefreshing came first.
    RunLoop::main().dispatchAsync([weak, this] {
        if (!weak.lock() || state_ != RefreshState::Refreshing) return;
        if (action_) action_();
    });
}

void RefreshComponent::endRefreshing() {
    // This goes through setState as well, so a NoMoreData footer also returns to Idle.
    setState(RefreshState::Idle);
}

void RefreshComponent::setAutomaticallyChangeAlpha(bool on) {
    automaticallyChangeAlpha_ = on;
    // A refreshing control is always fully opaque; otherwise the opacity is the pull clamped to
    // 0..1, so a pull of 1.5 gives 1.
    if (on) setAlpha(isRefreshing() ? 1.0 : std::clamp<double>(pullingPercent_, 0, 1));
    else setAlpha(1);
}

void RefreshComponent::setPullingPercent(CGFloat percent) {
    pullingPercent_ = percent;
    if (automaticallyChangeAlpha_ && !isRefreshing()) setAlpha(std::clamp<double>(percent, 0, 1));
}

void RefreshComponent::setState(RefreshState state) {
    state_ = state;
    if (automaticallyChangeAlpha_) setAlpha(state == RefreshState::Refreshing ? 1.0 : std::clamp<double>(pullingPercent_, 0, 1));
    showState();
}

// The base shows nothing; RefreshFooter puts the state's text on its button.
void RefreshComponent::showState() {}

void RefreshComponent::attachTo(UIScrollView& scrollView) {
    scrollView_ = &scrollView;
    CGRect f = frame();
    f.size.width = scrollView.bounds().size.width;
    setFrame(f);
    // shared_from_this needs the control to be owned by a shared_ptr, as footerWithRefreshingBlock
    // makes it.
    scrollView.addSubview(std::static_pointer_cast<UIView>(shared_from_this()));
    scrollView.addObserver(std::dynamic_pointer_cast<UIScrollViewObserver>(shared_from_this()));
}

void RefreshComponent::detach() {
    if (!scrollView_) return;
    scrollView_->removeObserver(this);
    removeFromSuperview();
    scrollView_ = nullptr;
}
