#include "kits/photobrowser/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIApplication.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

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
    if (!window || imageCount_ <= 0) return;
    scrollView_->setDelegate(std::static_pointer_cast<PhotoBrowser>(shared_from_this()));
    currentIndex_ = std::clamp(currentIndex_, 0L, imageCount_ - 1);
    setFrame(window->bounds());
    window->addSubview(std::static_pointer_cast<UIView>(shared_from_this()));
    pages_.assign(std::size_t(imageCount_), nullptr);
    urls_.assign(std::size_t(imageCount_), std::string());
    layoutPages();

    std::weak_ptr<PhotoBrowser> weak = std::static_pointer_cast<PhotoBrowser>(shared_from_this());
    auto doubleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->toggleZoom();
    });
    doubleTap->setNumberOfTapsRequired(2);
    auto singleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->close();
    });
    singleTap->requireGestureRecognizerToFail(doubleTap);
    addGestureRecognizer(doubleTap);
    addGestureRecognizer(singleTap);

    // The picture grows out of its thumbnail.
    auto page = imageViewAtIndex(currentIndex_);
    auto from = sourceFrame(currentIndex_);
    if (page && !from.isEmpty()) {
        auto to = page->frame();
        page->setFrame(scrollView_->convertRectFromView(from, nullptr));
        UIView::animateWithDuration(kAnimationSeconds, [page, to] { page->setFrame(to); });
    }
}

void PhotoBrowser::layoutPages() {
    auto size = bounds().size;
    scrollView_->setFrame(CGRectMake(0, 0, size.width, size.height));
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
    if (index < 0 || index >= imageCount_ || pages_[std::size_t(index)]) return;
    auto size = bounds().size;
    auto page = std::make_shared<UIImageView>(CGRectMake(size.width * CGFloat(index), 0, size.width, size.height));
    page->setContentMode(UIViewContentMode::ScaleAspectFit);
    page->setClipsToBounds(true);
    scrollView_->addSubview(page);
    pages_[std::size_t(index)] = page;
    std::string url;
    std::shared_ptr<UIImage> placeholder;
    if (auto delegate = delegate_.lock()) {
        url = delegate->photoBrowserHighQualityImageURLForIndex(*this, index);
        placeholder = delegate->photoBrowserPlaceholderImageForIndex(*this, index);
    }
    urls_[std::size_t(index)] = url;
    setImageWithURL(page, url, placeholder);
}

// The current page and its neighbours exist, so a swipe shows a picture at once.
void PhotoBrowser::pageChanged(long index) {
    if (index != currentIndex_ && zoomed_) toggleZoom();
    currentIndex_ = index;
    for (long i = index - 1; i <= index + 1; ++i) loadPage(i);
    indexLabel_->setText(std::to_string(index + 1) + "/" + std::to_string(imageCount_));
}

void PhotoBrowser::scrollViewDidScroll(UIScrollView& scrollView) {
    CGFloat width = scrollView.bounds().size.width;
    if (width <= 0 || imageCount_ <= 0) return;
    long index = std::clamp(long(std::lround(scrollView.contentOffset().x / width)), 0L, imageCount_ - 1);
    if (index != currentIndex_) pageChanged(index);
}

void PhotoBrowser::scrollViewDidEndDecelerating(UIScrollView& scrollView) { scrollViewDidScroll(scrollView); }

void PhotoBrowser::toggleZoom() {
    auto page = imageViewAtIndex(currentIndex_);
    if (!page) return;
    zoomed_ = !zoomed_;
    auto transform = zoomed_ ? CGAffineTransformMakeScale(kZoomScale, kZoomScale) : CGAffineTransformIdentity;
    UIView::animateWithDuration(kAnimationSeconds, [page, transform] { page->setTransform(transform); });
}

CGRect PhotoBrowser::sourceFrame(long index) const {
    auto container = container_.lock();
    if (!container || index < 0 || std::size_t(index) >= container->subviews().size()) return CGRectZero;
    auto thumbnail = container->subviews()[std::size_t(index)];
    return thumbnail->convertRectToView(thumbnail->bounds(), nullptr);
}

void PhotoBrowser::close() {
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    auto page = imageViewAtIndex(currentIndex_);
    auto to = sourceFrame(currentIndex_);
    UIView::animateWithDuration(
        kAnimationSeconds,
        [this, page, to] {
            setBackgroundColor(UIColor::clearColor());
            indexLabel_->setAlpha(0);
            if (page && !to.isEmpty()) {
                page->setTransform(CGAffineTransformIdentity);
                page->setFrame(scrollView_->convertRectFromView(to, nullptr));
            }
        },
        [self](bool) { self->removeFromSuperview(); });
}
