/*
 * Runs an endless carousel on a scroll view three slots wide, with the shown picture always in the
 * middle slot. Each time the offset reaches the left or right slot, currentPage_ steps back or
 * forward, the three views around it are fetched again from the data source, and the offset
 * returns to the middle. A main run-loop perform, keyed on the carousel, scrolls to the right slot
 * every kTurnSeconds. Every scroll cancels that perform and, with automatic turning on and more
 * than one picture, arms it again. A tap on any of the three views reports currentPage_ to the
 * delegate.
 */
#include "AppCore/Widgets/Carousel/CZScrollerView.h"

#include "QXControls/Categories/UIView/UIView+Mainpulation.h"
#include "foundation/RunLoop.h"
#include "uikit/UIPageControl.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/graphics/UIColor.h"

CZScrollerView::CZScrollerView(CGRect frame) : UIView(frame) {}

std::shared_ptr<CZScrollerView> CZScrollerView::initWithFrame(CGRect frame) {
    auto carousel = std::make_shared<CZScrollerView>(frame);
    // build runs here, after construction. A carousel made with the constructor alone has no
    // scroll view or page control, and reloadDataAuto dereferences both.
    carousel->build();
    return carousel;
}

void CZScrollerView::build() {
    CGFloat w = bounds().size.width, h = bounds().size.height;
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setBackgroundColor(UIColor::whiteColor());
    scrollView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedAs<CZScrollerView>()));
    // The three slots, each as wide as the carousel, hold the previous, current and next picture;
    // the offset starts on the middle one.
    scrollView_->setContentSize(CGSizeMake(3 * w, h));
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setContentOffset(CGPointMake(w, 0));
    scrollView_->setPagingEnabled(true);
    addSubview(scrollView_);

    pageControl_ = std::make_shared<UIPageControl>(CGRectMake(0, h - 30, w, 30));
    pageControl_->setUserInteractionEnabled(false);
    pageControl_->setBackgroundColor(UIColor::clearColor());
    pageControl_->setCurrentPageIndicatorTintColor(UIColor::redColor());
    pageControl_->setPageIndicatorTintColor(UIColor::colorWithWhite(0, 0.3));
    pageControl_->setHidesForSinglePage(true);
    pageControl_->setDotGap(7);
    pageControl_->setDotDiameter(12);
    addSubview(pageControl_);
    currentPage_ = 0;
}

void CZScrollerView::setDataSource(std::weak_ptr<CZScrollerDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadDataAuto(true);
}

// Maps one step past either end back into range: with 5 pictures, -1 gives 4 and 5 gives 0. Any
// negative index gives the last picture, and no pictures gives 0.
long CZScrollerView::wrapped(long index) const {
    if (imageCount_ <= 0) return 0;
    if (index < 0) return imageCount_ - 1;
    if (index >= imageCount_) return 0;
    return index;
}

void CZScrollerView::reloadDataAuto(bool autoScrolled) {
    autoScrolled_ = autoScrolled;
    auto source = dataSource_.lock();
    imageCount_ = source ? source->numberOfImages() : 0;
    pageControl_->setNumberOfPages(imageCount_);
    // The old views are thrown away, so every reload asks the data source for new ones.
    removeAllSubviews(*scrollView_);
    for (auto& view : views_) view.reset();
    scrollView_->setScrollEnabled(imageCount_ > 1);
    if (imageCount_ >= 1) loadViews();
    if (autoScrolled_ && imageCount_ > 1) scheduleTurn();
}

void CZScrollerView::scheduleTurn() {
    std::weak_ptr<CZScrollerView> weak = sharedAs<CZScrollerView>();
    // The perform is keyed on this, so cancelPerforms(this) drops a pending turn; the weak pointer
    // lets a carousel freed in the meantime skip it.
    RunLoop::main().perform(this, kTurnSeconds, [weak] {
        if (auto self = weak.lock()) self->scroll();
    });
}

void CZScrollerView::loadViews() {
    auto source = dataSource_.lock();
    if (!source) return;
    // With 5 pictures on page 0 this asks for 4, 0 and 1; with one picture, all three slots show
    // picture 0.
    long indices[3] = {wrapped(currentPage_ - 1L), wrapped(currentPage_), wrapped(currentPage_ + 1L)};
    std::weak_ptr<CZScrollerView> weak = sharedAs<CZScrollerView>();
    for (int k = 0; k < 3; ++k) {
        auto view = source->imageViewAtIndex(indices[k]);
        if (!view) continue;
        view->setUserInteractionEnabled(true);
        CGRect frame = view->frame();
        // Shifts each view into slot k, so in a carousel 320 wide slot 1 starts at x 320. This
        // needs views framed at (0, 0).
        frame.origin.x += k * frame.size.width;
        view->setFrame(frame);
        view->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock()) self->handleTap();
        }));
        scrollView_->addSubview(view);
        views_[k] = view;
    }
    scrollView_->setContentOffset(CGPointMake(scrollView_->bounds().size.width, 0));
}

void CZScrollerView::setSelectedIndex(long, bool animated) {
    // The index is ignored. Reaching the third slot makes scrollViewDidScroll advance currentPage_
    // by one.
    scrollView_->setContentOffset(CGPointMake(2 * scrollView_->bounds().size.width, 0), animated);
}

void CZScrollerView::scroll() { setSelectedIndex(currentPage_ + 1, true); }

void CZScrollerView::scrollViewDidScroll(UIScrollView& scrollView) {
    if (!pageControl_) return;  // still being built
    // Any scroll, by hand or by a turn, restarts the 3-second wait.
    RunLoop::main().cancelPerforms(this);
    long x = static_cast<long>(scrollView.contentOffset().x);
    CGFloat w = bounds().size.width;
    // The offset is truncated to whole points. Reaching 2w means the next picture fills the view;
    // reaching 0 means the previous one does.
    if (x >= 2 * w) {
        currentPage_ = static_cast<std::int32_t>(wrapped(currentPage_ + 1L));
        reloadDataAuto(true);
    } else if (x <= 0) {
        currentPage_ = static_cast<std::int32_t>(wrapped(currentPage_ - 1L));
        reloadDataAuto(true);
    }
    // One picture has nothing to turn to: a turn would only slide it onto itself.
    if (autoScrolled_ && imageCount_ > 1) {
        RunLoop::main().cancelPerforms(this);  // a reload above may have scheduled it already
        scheduleTurn();
    }
    if (pageControl_) pageControl_->setCurrentPage(currentPage_);
}

void CZScrollerView::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    // After a drag that stopped short of a neighbouring slot, slides back to the middle slot.
    scrollView.setContentOffset(CGPointMake(scrollView.bounds().size.width, 0), true);
}

void CZScrollerView::handleTap() {
    if (auto delegate = delegate_.lock()) delegate->scrollerDidSelectAtIndex(*this, currentPage_);
}
