/*
 * The footer follows drags on the main list by measuring how far the visible part reaches below
 * the content's end. Its label and arrow change as that distance passes -kThreshold. A release
 * there, or a stop there after decelerating, starts loading and tells the delegate at once.
 * stopLoading resets the arrow, the text and the footer's y to the content height. With hasMore_
 * false, it only shows the no-more text and never switches.
 */
#include "AppCore/Widgets/TwoLevel/NQPullUpRefreshView.h"

#include <cmath>

#include "uikit/UIActivityIndicatorView.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/scroll/UIScrollView.h"

namespace {
const char* const kPullUpText = "上拉可以加载更多";
const char* const kPullUpReleaseText = "可以松开了";
const char* const kNoMoreText = "没有更多了";
}  // namespace

std::shared_ptr<NQPullUpRefreshView> NQPullUpRefreshView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<NQPullUpRefreshView>(frame);
    view->buildCommon();
    // The arrow sits at a fixed spot, 27 points square, left of the label.
    view->refreshLabel_->setText(kPullUpText);
    view->refreshArrow_ = std::make_shared<UIImageView>(UIImage::imageNamed("arrow"));
    view->refreshArrow_->setFrame(CGRectMake(70, 11.5, 27, 27));
    view->addSubview(view->refreshArrow_);
    return view;
}

void NQPullUpRefreshView::setupWithOwner(const std::shared_ptr<UIScrollView>& owner,
                                         std::weak_ptr<NQPullUpRefreshViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    setOwner(owner);
}

// With content 1000 high, offset 600, bounds 500 high and a bottom inset of 0, this gives 1000 -
// (600 + 500 - 0) = -100, so the view is pulled 100 points past the end.
CGFloat NQPullUpRefreshView::contentOffsetBottom(const UIScrollView& scrollView) {
    return scrollView.contentSize().height -
           (scrollView.contentOffset().y + scrollView.bounds().size.height - scrollView.contentInset().bottom);
}

// Only y moves; x and the size stay as they were.
void NQPullUpRefreshView::updateOffsetY(CGFloat y) {
    CGRect f = frame();
    f.origin.y = y;
    setFrame(f);
}

void NQPullUpRefreshView::scrollViewDidScroll(UIScrollView& scrollView) {
    // A pull down at the top of the list is not this view's business.
    if (!loading_ && scrollView.contentOffset().y < 0) return;
    // This runs on every scroll while there is no more, and the drag-end handlers below then
    // ignore releases.
    if (!hasMore_) {
        refreshLabel_->setText(kNoMoreText);
        refreshArrow_->setHidden(true);
        return;
    }
    CGFloat distance = contentOffsetBottom(scrollView);
    // Updates happen only while dragging and with the end of the content reached.
    if (!dragging_ || distance > 0) return;
    bool pastThreshold = distance <= -kThreshold;
    UIView::animateWithDuration(0.2, [&] {
        refreshArrow_->setHidden(false);
        refreshLabel_->setText(pastThreshold ? kPullUpReleaseText : kPullUpText);
        // Past the threshold the arrow turns half a turn; otherwise it turns back.
        refreshArrow_->setTransform(pastThreshold ? CGAffineTransformMakeRotation(M_PI) : CGAffineTransformIdentity);
    });
}

bool NQPullUpRefreshView::releaseSwitches(const UIScrollView& scrollView) const {
    // A positive offset is also needed. For content 300 high in bounds 500, an offset of -50 gives
    // 300 - 450 = -150, and without this check a pull down would switch pages.
    return scrollView.contentOffset().y > 0 && contentOffsetBottom(scrollView) <= -kThreshold;
}

void NQPullUpRefreshView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (loading_ || !hasMore_) return;
    dragging_ = false;
    if (releaseSwitches(scrollView)) startLoading();
}

// A release that was not yet far enough can still switch once the list comes to rest past the
// threshold.
void NQPullUpRefreshView::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    if (loading_ || !hasMore_) return;
    if (releaseSwitches(scrollView)) startLoading();
}

void NQPullUpRefreshView::startLoading() {
    if (loading_) return;
    loading_ = true;
    UIView::animateWithDuration(0.3, [&] {
        refreshLabel_->setText("");
        refreshArrow_->setHidden(true);
        refreshSpinner_->startAnimating();
    });
    // The delegate is told right away, and it is the one that calls stopLoading later.
    if (auto d = delegate()) d->pullUpRefreshDidFinish();
}

void NQPullUpRefreshView::stopLoading() {
    loading_ = false;
    std::weak_ptr<NQPullUpRefreshView> weak = sharedAs<NQPullUpRefreshView>();
    // The arrow is turned back during the 0.2 s animation. The completion, run only while the view
    // still exists, restores the text and moves the footer to the owner's current content height.
    UIView::animateWithDuration(
        0.2, [&] { refreshArrow_->setTransform(CGAffineTransformIdentity); },
        [weak](bool finished) {
            if (auto self = weak.lock()) self->stopLoadingComplete(finished);
        });
}

void NQPullUpRefreshView::stopLoadingComplete(bool) {
    refreshLabel_->setText(kPullUpText);
    refreshArrow_->setHidden(false);
    if (auto scroll = owner()) updateOffsetY(scroll->contentSize().height);
    refreshSpinner_->stopAnimating();
}
