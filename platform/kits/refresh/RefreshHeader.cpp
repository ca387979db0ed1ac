/*
 * Drives the pull-down header from the scroll view's callbacks. Offset changes turn the pull
 * distance into a percent and, while a finger drags, switch between Idle and Pulling; the end of a
 * pan starts a refresh from Pulling; setState adds the header's height to the top inset on
 * entering Refreshing and takes it back on leaving. originalInsetTop_ and insetAdded_ together
 * make sure only the header's own share of the inset is ever removed, whether in setState or in
 * detach. Every exit from Refreshing records the time shown on the second label.
 */
#include "kits/refresh/RefreshHeader.h"

#include "foundation/RunLoop.h"
#include "kits/refresh/RefreshLastUpdated.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {
// Both labels share this style: bold, centred grey text on a clear background.
std::shared_ptr<UILabel> makeRefreshLabel(CGFloat size) {
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::boldSystemFontOfSize(size));
    label->setTextColor(UIColor::colorWithRed(90 / 255.0, 90 / 255.0, 90 / 255.0, 1));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}
}  // namespace

std::shared_ptr<RefreshHeader> RefreshHeader::headerWithRefreshingBlock(Action action) {
    auto header = std::make_shared<RefreshHeader>();
    header->setRefreshingAction(std::move(action));
    return header;
}

// Called from the constructor, showState runs this class's version, so both labels have text
// before the header is attached anywhere.
RefreshHeader::RefreshHeader() : RefreshComponent(kHeight) {
    stateLabel_ = makeRefreshLabel(14);
    lastUpdatedLabel_ = makeRefreshLabel(14);
    showState();
}

void RefreshHeader::attachTo(UIScrollView& scrollView) {
    // The superview check keeps a second attach from adding the labels again.
    if (stateLabel_->superview().get() != this) {
        addSubview(stateLabel_);
        addSubview(lastUpdatedLabel_);
    }
    originalInsetTop_ = scrollView.contentInset().top;
    // The frame sits just above the content, beyond the scroll view's own top inset: with an inset
    // of 20 the header spans y -74 to -20.
    setFrame(CGRectMake(0, -kHeight - originalInsetTop_, scrollView.bounds().size.width, kHeight));
    RefreshComponent::attachTo(scrollView);
    showState();
}

void RefreshHeader::detach() {
    // Only the height the header added is taken back; a scroll view that never got the extra inset
    // keeps its inset as it is.
    if (auto* scroll = scrollView(); scroll && insetAdded_) {
        UIEdgeInsets inset = scroll->contentInset();
        inset.top = originalInsetTop_;
        scroll->setContentInset(inset);
        insetAdded_ = false;
    }
    RefreshComponent::detach();
}

void RefreshHeader::layoutSubviews() {
    RefreshComponent::layoutSubviews();
    CGFloat w = bounds().size.width, h = bounds().size.height;
    stateLabel_->setFrame(CGRectMake(0, 0, w, h / 2));
    lastUpdatedLabel_->setFrame(CGRectMake(0, h / 2, w, h / 2));
}

// While refreshing, the inset includes the header's height, so re-reading it below as the original
// would be wrong; hence the early return.
void RefreshHeader::scrollViewContentOffsetDidChange(UIScrollView& scroll) {
    if (isRefreshing()) return;
    originalInsetTop_ = scroll.contentInset().top;
    CGFloat happen = -originalInsetTop_;
    CGFloat offset = scroll.contentOffset().y;
    // happen is the offset at which the content rests at the top; with an inset of 0 and an offset
    // of -81 the percent is 81 / 54 = 1.5.
    CGFloat percent = (happen - offset) / kHeight;
    if (offset > happen) {
        setPullingPercent(0);
        return;
    }
    setPullingPercent(percent);
    // Only a finger's drag moves between Idle and Pulling; other scrolling past the line only
    // updates the percent. Pulling needs strictly more than the full height, so exactly 1 stays
    // Idle.
    if (!scroll.isDragging()) return;
    if (state() == RefreshState::Idle && percent > 1) setState(RefreshState::Pulling);
    else if (state() == RefreshState::Pulling && percent <= 1) setState(RefreshState::Idle);
}

void RefreshHeader::scrollViewPanStateDidChange(UIScrollView&, UIGestureRecognizerState pan) {
    // Only a pan that ended or was cancelled can start a refresh, and only from Pulling; a release
    // short of the full height leaves the header Idle.
    if (pan != UIGestureRecognizerState::Ended && pan != UIGestureRecognizerState::Cancelled) return;
    if (state() == RefreshState::Pulling) beginRefreshing();
}

void RefreshHeader::setState(RefreshState state) {
    RefreshState old = this->state();
    // A repeated state is ignored, so the inset is never added twice for one refresh.
    if (old == state) return;
    RefreshComponent::setState(state);
    UIScrollView* scroll = scrollView();
    if (state == RefreshState::Refreshing && scroll && !insetAdded_) {
        // Hold the header in view while it refreshes; a released drag settles there.
        originalInsetTop_ = scroll->contentInset().top;
        UIEdgeInsets inset = scroll->contentInset();
        inset.top = originalInsetTop_ + kHeight;
        scroll->setContentInset(inset);
        insetAdded_ = true;
        // -inset.top is the offset that shows the whole header; while dragging, the finger keeps
        // the offset.
        if (!scroll->isDragging()) scroll->setContentOffset({scroll->contentOffset().x, -inset.top}, true);
    } else if (old == RefreshState::Refreshing) {
        // The time is recorded before showState so the new "最后更新" line already shows it.
        RefreshLastUpdated::record(RunLoop::main().now());
        setPullingPercent(0);
        if (scroll && insetAdded_) {
            UIEdgeInsets inset = scroll->contentInset();
            inset.top = originalInsetTop_;
            scroll->setContentInset(inset);
            insetAdded_ = false;
            // At the resting offset too: a reply that comes before the glide into the
            // refreshing position has moved must stop that glide.
            if (!scroll->isDragging() && scroll->contentOffset().y <= -inset.top)
                scroll->setContentOffset({scroll->contentOffset().x, -inset.top}, true);
        }
        showState();
    }
}

// A header has no text for NoMoreData; the return after the switch covers values outside the enum.
std::string RefreshHeader::textForState(RefreshState state) const {
    switch (state) {
        case RefreshState::Idle: return "下拉可以刷新";
        case RefreshState::Pulling: return "松开立即刷新";
        case RefreshState::Refreshing: return "正在刷新数据中...";
        case RefreshState::NoMoreData: return {};
    }
    return {};
}

// The time line is rebuilt from the stored time on each call, so "今天" changes to a date once the
// day has passed and the label is shown again.
void RefreshHeader::showState() {
    stateLabel_->setText(textForState(state()));
    lastUpdatedLabel_->setText(RefreshLastUpdated::line(RunLoop::main().now()));
}
