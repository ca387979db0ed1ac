/*
 * A footer below the list that fires when pulled up past its own height and then released.
 * happenOffset is the offset at which the end of the list meets the bottom of the view. How far
 * the offset goes past it drives the pulling percent and, while dragging, the switch between Idle
 * and Pulling; the end of the pan turns Pulling into refreshing. Entering Refreshing adds
 * addedInset_ to the bottom inset to hold the footer in view, and leaving it takes the same amount
 * back off.
 */
#include "kits/refresh/RefreshBackFooter.h"

#include <algorithm>

std::shared_ptr<RefreshBackFooter> RefreshBackFooter::footerWithRefreshingBlock(Action action) {
    auto footer = std::make_shared<RefreshBackFooter>();
    footer->setRefreshingAction(std::move(action));
    return footer;
}

void RefreshBackFooter::detach() {
    releaseRoom();
    RefreshFooter::detach();
}

CGFloat RefreshBackFooter::happenOffset(const UIScrollView& scroll) const {
    UIEdgeInsets inset = scroll.contentInset();
    // Subtracting addedInset_ measures against the inset as it was before this footer added room,
    // so the threshold stays put while it refreshes. Example: view 600, top inset 64, bottom inset
    // 0, content 1000: visible is 536, and the result is 1000 - 536 - 64 = 400.
    CGFloat visible = scroll.bounds().size.height - inset.top - (inset.bottom - addedInset_);
    // A list shorter than the visible height gives 0 here, so the footer shows as soon as the list
    // is pushed above -inset.top.
    return std::max<CGFloat>(0, scroll.contentSize().height - visible) - inset.top;
}

void RefreshBackFooter::placeBelowContent(UIScrollView& scroll) {
    UIEdgeInsets inset = scroll.contentInset();
    CGFloat visible = scroll.bounds().size.height - inset.top - (inset.bottom - addedInset_);
    // Under a short list the footer sits at the bottom of the visible area rather than right under
    // the content.
    setFrame(CGRectMake(0, std::max(scroll.contentSize().height, visible), scroll.bounds().size.width, kHeight));
}

void RefreshBackFooter::scrollViewContentOffsetDidChange(UIScrollView& scroll) {
    if (isHidden() || state() == RefreshState::Refreshing || state() == RefreshState::NoMoreData) return;
    CGFloat beyond = scroll.contentOffset().y - happenOffset(scroll);
    if (beyond <= 0) return;
    // The percent passes 1 when the list is pulled further than kHeight.
    setPullingPercent(beyond / kHeight);
    // Only a dragging finger switches between Idle and Pulling; while decelerating, just the
    // percent follows.
    if (!scroll.isDragging()) return;
    if (state() == RefreshState::Idle && beyond > kHeight) setState(RefreshState::Pulling);
    else if (state() == RefreshState::Pulling && beyond <= kHeight) setState(RefreshState::Idle);
}

void RefreshBackFooter::scrollViewPanStateDidChange(UIScrollView&, UIGestureRecognizerState pan) {
    if (pan != UIGestureRecognizerState::Ended && pan != UIGestureRecognizerState::Cancelled) return;
    if (state() == RefreshState::Pulling) beginRefreshing();
}

void RefreshBackFooter::releaseRoom() {
    UIScrollView* scroll = scrollView();
    if (!scroll || addedInset_ == 0) return;
    UIEdgeInsets inset = scroll->contentInset();
    inset.bottom -= addedInset_;
    addedInset_ = 0;
    scroll->setContentInset(inset);
}

void RefreshBackFooter::setState(RefreshState state) {
    RefreshState old = this->state();
    // Repeating a state returns early, so addedInset_ is never added twice.
    if (old == state) return;
    RefreshFooter::setState(state);
    UIScrollView* scroll = scrollView();
    if (state == RefreshState::Refreshing && scroll) {
        // Room for the footer, and for the gap below a list shorter than the view.
        UIEdgeInsets inset = scroll->contentInset();
        CGFloat visible = scroll->bounds().size.height - inset.top - inset.bottom;
        // Example: visible 536 and content 300 give kHeight + 236, which fills the gap under the
        // short list as well.
        addedInset_ = kHeight + std::max<CGFloat>(0, visible - scroll->contentSize().height);
        inset.bottom += addedInset_;
        scroll->setContentInset(inset);
        // The release already set the list moving to its old end; hold the footer in view.
        if (!scroll->isDragging()) scroll->setContentOffset(scroll->maximumContentOffset(), true);
    } else if (old == RefreshState::Refreshing) {
        // Leaving Refreshing for any state, Idle or NoMoreData, gives the room back and resets the
        // pull.
        releaseRoom();
        setPullingPercent(0);
    }
}

std::string RefreshBackFooter::textForState(RefreshState state) const {
    switch (state) {
        case RefreshState::Idle: return "上拉可以加载更多";
        case RefreshState::Pulling: return "松开立即加载更多";
        case RefreshState::Refreshing: return "正在加载更多的数据...";
        case RefreshState::NoMoreData: return "已经全部加载完毕";
    }
    return {};
}
