/*
 * A footer that loads more as soon as the list reaches its end. While attached and shown, it adds
 * its own height to the bottom inset, and roomReserved_ makes sure that height goes on and comes
 * off only once. Loading starts from three places: scrolling to the end while dragging or
 * decelerating, lifting the finger, or tapping an idle footer. canFire limits the two scroll paths
 * to an idle, visible, attached footer.
 */
#include "kits/refresh/RefreshAutoFooter.h"

std::shared_ptr<RefreshAutoFooter> RefreshAutoFooter::footerWithRefreshingBlock(Action action) {
    auto footer = std::make_shared<RefreshAutoFooter>();
    footer->setRefreshingAction(std::move(action));
    return footer;
}

void RefreshAutoFooter::attachTo(UIScrollView& scrollView) {
    RefreshFooter::attachTo(scrollView);
    // Room is reserved only after the base attach, because reserveRoom needs the scroll view it
    // sets.
    reserveRoom(!isHidden());
}

void RefreshAutoFooter::detach() {
    // Room is released before the base detach clears the scroll view; otherwise reserveRoom would
    // find no scroll view and the inset would keep the footer's height.
    reserveRoom(false);
    RefreshFooter::detach();
}

void RefreshAutoFooter::setHidden(bool hidden) {
    RefreshFooter::setHidden(hidden);
    reserveRoom(!hidden);
}

// The footer's height joins the bottom inset while it shows, so the list can scroll it
// into view.
void RefreshAutoFooter::reserveRoom(bool reserve) {
    UIScrollView* scroll = scrollView();
    // Comparing with roomReserved_ makes repeats harmless: hiding twice takes kHeight off the
    // inset only once.
    if (!scroll || reserve == roomReserved_) return;
    UIEdgeInsets inset = scroll->contentInset();
    inset.bottom += reserve ? kHeight : -kHeight;
    scroll->setContentInset(inset);
    roomReserved_ = reserve;
}

void RefreshAutoFooter::placeBelowContent(UIScrollView& scroll) {
    setFrame(CGRectMake(0, scroll.contentSize().height, scroll.bounds().size.width, kHeight));
}

bool RefreshAutoFooter::canFire() const {
    return state() == RefreshState::Idle && !isHidden() && scrollView();
}

void RefreshAutoFooter::scrollViewContentOffsetDidChange(UIScrollView& scroll) {
    if (!canFire() || !(scroll.isDragging() || scroll.isDecelerating())) return;
    UIEdgeInsets inset = scroll.contentInset();
    CGFloat height = scroll.bounds().size.height;
    // Only a list taller than the view reaches its end by scrolling.
    if (inset.top + scroll.contentSize().height <= height) return;
    // Example: content 1000, view 600, and a bottom inset of just the footer's height h. It fires
    // once y reaches 1000 - 600 + h, which is when the footer is fully in view.
    if (scroll.contentOffset().y >= scroll.contentSize().height - height + inset.bottom) beginRefreshing();
}

void RefreshAutoFooter::scrollViewPanStateDidChange(UIScrollView& scroll, UIGestureRecognizerState pan) {
    if (pan != UIGestureRecognizerState::Ended && pan != UIGestureRecognizerState::Cancelled) return;
    if (!canFire()) return;
    UIEdgeInsets inset = scroll.contentInset();
    CGFloat height = scroll.bounds().size.height;
    CGFloat offset = scroll.contentOffset().y;
    // With a top inset of 0, a short list fires as soon as the offset is above 0, that is, when it
    // is pushed up at all.
    bool shortList = inset.top + scroll.contentSize().height <= height;
    // A short list fires when pushed up; a long one when its end is in view.
    if (shortList ? offset > -inset.top : offset >= scroll.contentSize().height - height + inset.bottom)
        beginRefreshing();
}

void RefreshAutoFooter::stateTapped() {
    // Unlike the scroll paths, a tap checks only for the idle state, not canFire.
    if (state() == RefreshState::Idle) beginRefreshing();
}

std::string RefreshAutoFooter::textForState(RefreshState state) const {
    switch (state) {
        case RefreshState::Idle: return "点击或上拉加载更多";
        case RefreshState::Pulling: return {};
        case RefreshState::Refreshing: return "正在加载更多的数据...";
        case RefreshState::NoMoreData: return "已经全部加载完毕";
    }
    return {};
}
