/*
 * Follows drags on the lower page's table and changes its label when the offset passes
 * -kThreshold. A release past that point starts loading, which tells the delegate at once.
 * stopLoading waits for a 0.2 s animation and then resets the label and spinner and moves the
 * header back above the content top.
 */
#include "AppCore/Widgets/TwoLevel/NQPullDownRefreshView.h"

#include "uikit/UIActivityIndicatorView.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UIScrollView.h"

namespace {
const char* const kPullDownText = "下拉可以回到上面";
const char* const kReleaseText = "可以松开了";
}  // namespace

std::shared_ptr<NQPullDownRefreshView> NQPullDownRefreshView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<NQPullDownRefreshView>(frame);
    view->buildCommon();
    return view;
}

void NQPullDownRefreshView::setupWithOwner(const std::shared_ptr<UIScrollView>& owner,
                                           std::weak_ptr<NQPullDownRefreshViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    setOwner(owner);
}

void NQPullDownRefreshView::scrollViewDidScroll(UIScrollView& scrollView) {
    CGFloat y = scrollView.contentOffset().y;
    // Positive offsets, where the content is scrolled past its top, are ignored. So is any
    // scrolling that is not a drag, and the label then keeps its last text.
    if (loading_ && y > 0) return;
    if (!dragging_ || y > 0) return;
    refreshSpinner_->stopAnimating();
    // The threshold itself counts as past: an offset of exactly -kThreshold already shows the
    // release text.
    bool pastThreshold = y <= -kThreshold;
    UIView::animateWithDuration(0.2, [&] { refreshLabel_->setText(pastThreshold ? kReleaseText : kPullDownText); });
}

void NQPullDownRefreshView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (loading_) return;
    dragging_ = false;
    // The release uses the same test as the label, so whatever the label promised happens.
    if (scrollView.contentOffset().y <= -kThreshold) startLoading();
}

void NQPullDownRefreshView::startLoading() {
    // This guard makes sure the delegate is told only once per load.
    if (loading_) return;
    loading_ = true;
    UIView::animateWithDuration(0.3, [&] {
        refreshLabel_->setText("");
        refreshSpinner_->startAnimating();
    });
    // The delegate is called as soon as loading starts, not after any work. The controller then
    // calls stopLoading itself.
    if (auto d = delegate()) d->pullDownRefreshDidFinish();
}

void NQPullDownRefreshView::stopLoading() {
    loading_ = false;
    std::weak_ptr<NQPullDownRefreshView> weak = sharedAs<NQPullDownRefreshView>();
    // The empty animation serves only as a 0.2 s wait before the reset. The view is held weakly so
    // that a released view is left alone.
    UIView::animateWithDuration(0.2, [] {}, [weak](bool finished) {
        if (auto self = weak.lock()) self->stopLoadingComplete(finished);
    });
}

void NQPullDownRefreshView::stopLoadingComplete(bool) {
    refreshLabel_->setText(kPullDownText);
    CGRect f = frame();
    // A y of -kThreshold puts the header just above the top of its scroll view's content.
    f.origin.y = -kThreshold;
    setFrame(f);
    refreshSpinner_->stopAnimating();
}
