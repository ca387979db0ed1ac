/*
 * Shows pictures full screen on black, one per horizontal page of a paging scroll view. Each page
 * is made on demand with the URL and placeholder that the delegate gives for its index. show sizes
 * the browser to the key window, makes one slot per picture, lays out the pages and attaches the
 * tap, pinch and pan recognizers. It then grows the current picture out of its thumbnail in the
 * container. Zoom is an affine transform on the current page: while zoomed, the pan recognizer is
 * on and scrolling is off, and moving to another page undoes the zoom. close shrinks the picture
 * back toward its thumbnail and removes the browser.
 */
#include "kits/photobrowser/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIApplication.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanGestureRecognizer.h"
#include "uikit/UIPinchGestureRecognizer.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

// Frames start empty and are sized in show and layoutPages.
PhotoBrowser::PhotoBrowser() : UIView(CGRectZero) {
    setBackgroundColor(UIColor::blackColor());
    scrollView_ = std::make_shared<UIScrollView>(CGRectZero);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(UIColor::clearColor());
    addSubview(scrollView_);
    indexLabel_ = std::make_shared<UILabel>(CGRectZero);
    indexLabel_->setTextColor(UIColor::whiteColor());
    indexLabel_->setFont(UIFont::boldSystemFontOfSize(18));
    indexLabel_->setTextAlignment(NSTextAlignmentCenter);
    indexLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(indexLabel_);
}

void PhotoBrowser::show() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    // Nothing is shown without a window or pictures. A stale index is clamped: with 3 pictures, an
    // index of 7 becomes 2.
    if (!window || imageCount_ <= 0) return;
    // Set here and not in the constructor, because shared_from_this cannot be used while the
    // object is still being constructed.
    scrollView_->setDelegate(std::static_pointer_cast<PhotoBrowser>(shared_from_this()));
    currentIndex_ = std::clamp(currentIndex_, 0L, imageCount_ - 1);
    setFrame(window->bounds());
    window->addSubview(std::static_pointer_cast<UIView>(shared_from_this()));
    // One slot per picture, empty until loadPage fills it. These must be sized before layoutPages,
    // which loads pages through pageChanged.
    pages_.assign(std::size_t(imageCount_), nullptr);
    urls_.assign(std::size_t(imageCount_), std::string());
    layoutPages();

    // The recognizers capture a weak pointer so they do not keep the browser that holds them
    // alive.
    std::weak_ptr<PhotoBrowser> weak = std::static_pointer_cast<PhotoBrowser>(shared_from_this());
    auto doubleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->toggleZoom();
    });
    doubleTap->setNumberOfTapsRequired(2);
    auto singleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->close();
    });
    // A single tap waits until a double tap has failed, so a double tap zooms instead of closing.
    singleTap->requireGestureRecognizerToFail(doubleTap);
    addGestureRecognizer(doubleTap);
    addGestureRecognizer(singleTap);
    addGestureRecognizer(std::make_shared<UIPinchGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock()) self->pinched(static_cast<UIPinchGestureRecognizer&>(g));
    }));
    // Only a zoomed picture is dragged; otherwise the pages scroll.
    zoomedPan_ = std::make_shared<UIPanGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock()) self->panned(static_cast<UIPanGestureRecognizer&>(g));
    });
    zoomedPan_->setEnabled(false);
    addGestureRecognizer(zoomedPan_);

    // The picture grows out of its thumbnail.
    auto page = imageViewAtIndex(currentIndex_);
    auto from = sourceFrame(currentIndex_);
    if (page && !from.isEmpty()) {
        auto to = page->frame();
        // sourceFrame is in window coordinates. Converting it from the window places the page over
        // its thumbnail before animating it to the page's own frame.
        page->setFrame(scrollView_->convertRectFromView(from, nullptr));
        UIView::animateWithDuration(kAnimationSeconds, [page, to] { page->setFrame(to); });
    }
}

void PhotoBrowser::layoutPages() {
    auto size = bounds().size;
    scrollView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    // The content is one window-width per picture: at width 375 with 3 pictures, it is 1125 wide,
    // and the offset for index 2 is 750.
    scrollView_->setContentSize(CGSizeMake(size.width * CGFloat(imageCount_), size.height));
    indexLabel_->setFrame(CGRectMake(0, 30, size.width, 30));
    scrollView_->setContentOffset(CGPointMake(size.width * CGFloat(currentIndex_), 0), false);
    pageChanged(currentIndex_);
}

std::shared_ptr<UIImageView> PhotoBrowser::imageViewAtIndex(long index) const {
    if (index < 0 || std::size_t(index) >= pages_.size()) return nullptr;
    return pages_[std::size_t(index)];
}

std::string PhotoBrowser::imageURLAtIndex(long index) const {
    if (index < 0 || std::size_t(index) >= urls_.size()) return {};
    return urls_[std::size_t(index)];
}

void PhotoBrowser::loadPage(long index) {
    // Indices out of range and pages already made are ignored, so the neighbours of the first and
    // last pages cost nothing.
    if (index < 0 || index >= imageCount_ || pages_[std::size_t(index)]) return;
    auto size = bounds().size;
    auto page = std::make_shared<UIImageView>(CGRectMake(size.width * CGFloat(index), 0, size.width, size.height));
    page->setContentMode(UIViewContentMode::ScaleAspectFit);
    page->setClipsToBounds(true);
    scrollView_->addSubview(page);
    pages_[std::size_t(index)] = page;
    std::string url;
    std::shared_ptr<UIImage> placeholder;
    // Without a delegate, the URL stays empty and there is no placeholder.
    if (auto delegate = delegate_.lock()) {
        url = delegate->photoBrowserHighQualityImageURLForIndex(*this, index);
        placeholder = delegate->photoBrowserPlaceholderImageForIndex(*this, index);
    }
    // The URL is recorded even when empty, so imageURLAtIndex reports what this page was given.
    urls_[std::size_t(index)] = url;
    setImageWithURL(page, url, placeholder);
}

// The current page and its neighbours exist, so a swipe shows a picture at once.
void PhotoBrowser::pageChanged(long index) {
    // Runs before currentIndex_ moves, so the zoom is undone on the page being left.
    if (index != currentIndex_ && zoomed_) {
        if (auto page = imageViewAtIndex(currentIndex_)) page->setTransform(CGAffineTransformIdentity);
        zoomScale_ = 1;
        zoomTranslation_ = {0, 0};
        zoomed_ = false;
        if (zoomedPan_) zoomedPan_->setEnabled(false);
        scrollView_->setScrollEnabled(true);
    }
    currentIndex_ = index;
    for (long i = index - 1; i <= index + 1; ++i) loadPage(i);
    indexLabel_->setText(std::to_string(index + 1) + "/" + std::to_string(imageCount_));
}

void PhotoBrowser::scrollViewDidScroll(UIScrollView& scrollView) {
    CGFloat width = scrollView.bounds().size.width;
    if (width <= 0 || imageCount_ <= 0) return;
    // Rounds to the nearest page, so the index changes halfway across. At width 375, an offset of
    // 560 gives 1 and 570 gives 2.
    long index = std::clamp(long(std::lround(scrollView.contentOffset().x / width)), 0L, imageCount_ - 1);
    if (index != currentIndex_) pageChanged(index);
}

void PhotoBrowser::scrollViewDidEndDecelerating(UIScrollView& scrollView) { scrollViewDidScroll(scrollView); }

void PhotoBrowser::toggleZoom() {
    if (!imageViewAtIndex(currentIndex_)) return;
    // Double tap switches between 1 and kZoomScale, centred with no translation.
    applyZoom(zoomed_ ? 1 : kZoomScale, {0, 0}, true);
}

CGPoint PhotoBrowser::pageMiddle() const { return {bounds().size.width / 2, bounds().size.height / 2}; }

void PhotoBrowser::applyZoom(CGFloat scale, CGPoint translation, bool animated) {
    auto page = imageViewAtIndex(currentIndex_);
    if (!page) return;
    zoomScale_ = scale;
    zoomTranslation_ = translation;
    // Scaled about the page's middle, then moved.
    CGAffineTransform transform{scale, 0, 0, scale, translation.x, translation.y};
    if (animated) UIView::animateWithDuration(kAnimationSeconds, [page, transform] { page->setTransform(transform); });
    else page->setTransform(transform);
    // A scale of 1 or below counts as unzoomed, including the 0.5 that a pinch allows, so paging
    // comes back.
    zoomed_ = scale > 1;
    if (zoomedPan_) zoomedPan_->setEnabled(zoomed_);
    scrollView_->setScrollEnabled(!zoomed_);
}

void PhotoBrowser::settleZoom() {
    // Once a gesture ends, the scale is pulled back into 1 to kMaximumZoomScale. The reach is half
    // the growth: scale 2 at width 375 allows up to 187.5 either way.
    CGFloat scale = std::clamp(zoomScale_, CGFloat(1), CGFloat(kMaximumZoomScale));
    // The picture's edges stay at or beyond the page's.
    CGFloat reachX = (scale - 1) * bounds().size.width / 2, reachY = (scale - 1) * bounds().size.height / 2;
    CGPoint translation{std::clamp(zoomTranslation_.x, -reachX, reachX), std::clamp(zoomTranslation_.y, -reachY, reachY)};
    // Animates only when the scale or translation actually had to change.
    if (scale != zoomScale_ || translation != zoomTranslation_) applyZoom(scale, translation, true);
}

void PhotoBrowser::pinched(UIPinchGestureRecognizer& pinch) {
    CGPoint middle = pageMiddle();
    CGPoint at = pinch.locationInView(this);
    CGPoint fromMiddle{at.x - middle.x, at.y - middle.y};
    switch (pinch.state()) {
        case UIGestureRecognizerState::Began:
            gestureScale_ = zoomScale_;
            // pinchAnchor_ is the touched point in unscaled picture terms, measured from the
            // middle. At scale 1 with no translation, a touch 100 right of the middle gives an
            // anchor of 100.
            pinchAnchor_ = {(fromMiddle.x - zoomTranslation_.x) / zoomScale_, (fromMiddle.y - zoomTranslation_.y) / zoomScale_};
            [[fallthrough]];
        case UIGestureRecognizerState::Changed: {
            // Between half the picture's size and the largest, the point under the fingers
            // stays under them.
            CGFloat scale = std::clamp(gestureScale_ * pinch.scale(), CGFloat(0.5), CGFloat(kMaximumZoomScale));
            // The translation is chosen so the anchor lands under the fingers. An anchor of 100 at
            // scale 2 gives a translation of -100, and 100 × 2 − 100 puts the point back at 100.
            applyZoom(scale, {fromMiddle.x - pinchAnchor_.x * scale, fromMiddle.y - pinchAnchor_.y * scale}, false);
            break;
        }
        case UIGestureRecognizerState::Ended:
        // Pinching can leave the scale below 1 or the picture off its edges, and settleZoom
        // corrects both.
        case UIGestureRecognizerState::Cancelled: settleZoom(); break;
        default: break;
    }
}

void PhotoBrowser::panned(UIPanGestureRecognizer& pan) {
    switch (pan.state()) {
        // translationInView is counted from the start of the gesture, so it is added to the
        // translation saved at Began.
        case UIGestureRecognizerState::Began: gestureTranslation_ = zoomTranslation_; [[fallthrough]];
        case UIGestureRecognizerState::Changed: {
            CGPoint moved = pan.translationInView(this);
            // The reach is recomputed from the current scale, so the zoomed picture's edges cannot
            // be dragged inside the page's.
            CGFloat reachX = (zoomScale_ - 1) * bounds().size.width / 2;
            CGFloat reachY = (zoomScale_ - 1) * bounds().size.height / 2;
            applyZoom(zoomScale_,
                      {std::clamp(gestureTranslation_.x + moved.x, -reachX, reachX),
                       std::clamp(gestureTranslation_.y + moved.y, -reachY, reachY)},
                      false);
            break;
        }
        default: break;
    }
}

CGRect PhotoBrowser::sourceFrame(long index) const {
    auto container = container_.lock();
    // The thumbnail for a picture is taken to be the container's subview at the same index.
    // Without a match the result is an empty rect, and callers skip the grow or shrink animation.
    if (!container || index < 0 || std::size_t(index) >= container->subviews().size()) return CGRectZero;
    auto thumbnail = container->subviews()[std::size_t(index)];
    return thumbnail->convertRectToView(thumbnail->bounds(), nullptr);
}

void PhotoBrowser::close() {
    // Holds the browser until the completion block removes it, even if nothing else still owns it.
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    auto page = imageViewAtIndex(currentIndex_);
    auto to = sourceFrame(currentIndex_);
    UIView::animateWithDuration(
        kAnimationSeconds,
        [this, page, to] {
            setBackgroundColor(UIColor::clearColor());
            indexLabel_->setAlpha(0);
            if (page && !to.isEmpty()) {
                // The transform is reset first so the frame applies to the unzoomed picture.
                page->setTransform(CGAffineTransformIdentity);
                page->setFrame(scrollView_->convertRectFromView(to, nullptr));
            }
        },
        [self](bool) { self->removeFromSuperview(); });
}
