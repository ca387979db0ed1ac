/*
 * Drives a paging scroll view whose content is five pages wide. The current page's view always
 * sits in the middle slot, at two page widths, with its neighbours at one and three. Scroll events
 * arrive through Events, which passes them to didScroll or straight to the control delegate.
 * didScroll decides from the offset whether a whole page was crossed and, if so, calls
 * setCurrentViewController, which removes every subview, asks the data source for the new three
 * views and recentres the offset. Animated jumps set manualAnimation_ so didScroll ignores the
 * offsets the animation passes through, and the pages are rebuilt once the animation ends.
 */
#include "Catalogue/Slider/TTSlidingPages.h"

#include <cstdlib>

// The scroll view's delegate calls, passed to the pager and on to its control delegate.
class TTSlidingPages::Events : public UIScrollViewDelegate {
public:
    explicit Events(TTSlidingPages& pager) : pager_(pager) {}
    void scrollViewDidScroll(UIScrollView&) override { pager_.didScroll(); }
    void scrollViewWillBeginDragging(UIScrollView&) override {
        if (auto d = pager_.controlDelegate()) d->slidingPagesWillBeginDragging(pager_);
    }
    void scrollViewDidEndDragging(UIScrollView&, bool) override {
        // Turns bouncing back on after a drag, since didScroll switches it off while the user
        // pulls past a page the pager cannot go to.
        pager_.setBounces(true);
        if (auto d = pager_.controlDelegate()) d->slidingPagesDidEndDragging(pager_);
    }
    void scrollViewWillBeginDecelerating(UIScrollView&) override {
        if (auto d = pager_.controlDelegate()) d->slidingPagesWillBeginDecelerating(pager_);
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override {
        if (auto d = pager_.controlDelegate()) d->slidingPagesDidEndDeceleratingAtPageIndex(pager_, pager_.currentPage_);
    }

private:
    TTSlidingPages& pager_;
};

TTSlidingPages::TTSlidingPages(CGRect frame) : UIScrollView(frame), frame_(frame) {
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setPagingEnabled(true);
    // Five page widths give room for slots -2 to 2 of place(); the height is kept as it is.
    setContentSize(CGSizeMake(frame.size.width * 5, contentSize().height));
    setCanCancelContentTouches(false);
    // The Events object is held in events_, so it lives as long as the pager.
    events_ = std::make_shared<Events>(*this);
    setDelegate(events_);
}

void TTSlidingPages::setNumberOfPages(std::int32_t count) {
    if (count == numberOfPages_) return;
    numberOfPages_ = count;
    reloadPages();
}

std::int32_t TTSlidingPages::pageIndexByAdding(std::int32_t delta, std::int32_t index) const {
    if (numberOfPages_ <= 0) return index;
    while (delta < 0) delta += numberOfPages_;
    return (index + delta) % numberOfPages_;
}

CGRect TTSlidingPages::visibleRect() const {
    return CGRectMake(contentOffset().x, contentOffset().y, bounds().size.width, bounds().size.height);
}

void TTSlidingPages::place(const std::shared_ptr<UIView>& view, int slot) {
    if (!view) return;
    view->setTag(0);
    // Slot -2..2 maps to x = (slot + 2) × width, so slot 0 lies at two widths, the offset that
    // setCurrentViewController scrolls to.
    view->setFrame(CGRectMake((slot + 2) * pageWidth(), 0, pageWidth(), frame_.size.height));
    // A view already in the pager is only moved, not added a second time.
    if (view->superview().get() != this) addSubview(view);
}

void TTSlidingPages::setCurrentViewController(std::int32_t page) {
    // currentPage_ starts at -1, so the first call for page 0 is not skipped; with no pages
    // nothing is placed.
    if (page == currentPage_ || numberOfPages_ <= 0) return;
    currentPage_ = page;
    // Walks a copy of the subviews, because each removal changes the pager's own list.
    for (auto& view : std::vector<std::shared_ptr<UIView>>(subviews())) view->removeFromSuperview();
    auto source = dataSource();
    if (source) {
        // With one page its neighbours are the page itself, which stays in the middle.
        std::int32_t previous = pageIndexByAdding(-1, page), next = pageIndexByAdding(1, page);
        if (previous != page) place(source->viewAtIndex(previous), -1);
        place(source->viewAtIndex(page), 0);
        if (next != page) place(source->viewAtIndex(next), 1);
    }
    // Recentres on the middle slot, so there is a full page to scroll in either direction.
    setContentOffset(CGPointMake(2 * pageWidth(), 0));
    if (auto d = controlDelegate()) d->slidingPagesCurrentPageChanged(*this, page);
}

void TTSlidingPages::didScroll() {
    setContentInset(UIEdgeInsets{});
    if (manualAnimation_ || numberOfPages_ <= 0) return;
    CGFloat x = contentOffset().x, W = pageWidth();
    // Without circular_ the first page cannot go back and the last page cannot go forward.
    bool canGoBack = circular_ || currentPage_ > 0;
    bool canGoForward = circular_ || currentPage_ < numberOfPages_ - 1;
    std::int32_t previous = pageIndexByAdding(-1, currentPage_), next = pageIndexByAdding(1, currentPage_);
    // Two pages: the other one is on whichever side the finger pulls.
    if (previous == next && next != currentPage_) {
        if (auto source = dataSource()) place(source->viewAtIndex(next), x <= 2 * W ? -1 : 1);
    }
    // Past a blocked edge the offset is pinned to the middle and bouncing stops.
    if ((!canGoBack && x <= 2 * W) || (!canGoForward && x > 2 * W)) {
        setBounces(false);
        setContentOffset(CGPointMake(2 * W, 0));
        return;
    }
    setBounces(true);
    // A page counts as crossed only once its slot is fully reached. With a width of 320, x of 320
    // or less picks previous and x of 960 or more picks next. Anything in between keeps the
    // current page, and setCurrentViewController then returns at once.
    std::int32_t page = x <= W ? previous : x >= 3 * W ? next : currentPage_;
    setCurrentViewController(page);
    if (auto d = controlDelegate()) d->slidingPagesDidScroll(*this, visibleRect());
}

void TTSlidingPages::moveByPages(std::int32_t delta, bool animated) {
    setPageTransition(pageIndexByAdding(delta, currentPage_), delta < 0 ? TransitionBackward : TransitionForward, animated);
}

void TTSlidingPages::setPageTransition(std::int32_t page, Transition transition, bool animated) {
    if (page == currentPage_) return;
    if (!animated) {
        setCurrentViewController(page);
        return;
    }
    // TransitionNone takes its direction from comparing the page numbers.
    if (transition == TransitionNone) transition = page > currentPage_ ? TransitionForward : TransitionBackward;
    int distance = std::abs(page - currentPage_);
    CGFloat W = pageWidth(), target;
    auto source = dataSource();
    if (transition == TransitionForward) {
        // One step scrolls to the neighbour already at slot 1. A longer jump first puts the
        // target's view at slot 2 and scrolls there, so no page in between is shown.
        if (distance == 1) target = 3 * W;
        else {
            if (source) place(source->viewAtIndex(page), 2);
            target = 4 * W;
        }
    } else {
        if (distance == 1) target = W;
        else {
            if (source) place(source->viewAtIndex(page), -2);
            target = 0;
        }
    }
    // Holds off didScroll until the completion has rebuilt the three slots around page.
    manualAnimation_ = true;
    std::weak_ptr<NSObject> alive = weak_from_this();  // nothing runs for a freed view
    auto* self = this;
    UIView::animateWithDuration(
        0.4, [self, target] { self->setContentOffset(CGPointMake(target, 0)); },
        [alive, self, page](bool) {
            if (!alive.lock()) return;
            self->setCurrentViewController(page);
            self->manualAnimation_ = false;
        });
}
