/*
 * Draws a page's load progress as a bar that grows across the view's width, then fades it out and
 * empties it once the page is done. Progress is clamped to 0 through 1, and the bar's width is
 * taken from the bounds at the moment setProgress is called.
 */
#include "kits/webprogress/WebViewProgressView.h"

#include <algorithm>

#include "uikit/graphics/UIColor.h"

WebViewProgressView::WebViewProgressView(CGRect frame) : UIView(frame) {
    // Touches pass through the progress line to whatever lies beneath it.
    setUserInteractionEnabled(false);
    // The bar starts empty, at the view's full height.
    bar_ = std::make_shared<UIView>(CGRectMake(0, 0, 0, frame.size.height));
    bar_->setBackgroundColor(UIColor::colorWithRed(22 / 255.0, 126 / 255.0, 251 / 255.0, 1));
    addSubview(bar_);
}

void WebViewProgressView::setBarColor(std::shared_ptr<UIColor> color) {
    if (color) bar_->setBackgroundColor(std::move(color));
}

void WebViewProgressView::setProgress(float progress, bool animated) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    const bool growing = progress_ > 0;
    std::weak_ptr<UIView> weakBar = bar_;
    // With bounds 320 points wide, a progress of 0.25 gives an 80-point bar.
    const CGFloat width = bounds().size.width * progress_;
    auto grow = [weakBar, width] {
        if (auto bar = weakBar.lock()) {
            CGRect frame = bar->frame();
            frame.size.width = width;
            bar->setFrame(frame);
        }
    };
    // Only growth animates; a drop to 0 for a new page empties the bar at once.
    if (animated && growing) UIView::animateWithDuration(barAnimationDuration, grow);
    else grow();

    if (progress_ >= 1) {
        // The fade waits fadeOutDelay only when animated. The blocks hold weak pointers, so a bar
        // or view that is gone before the animation runs is left alone.
        UIView::animateWithDuration(fadeAnimationDuration, animated ? fadeOutDelay : 0, UIViewAnimationOptionCurveEaseInOut,
                                    [weakBar] {
                                        if (auto bar = weakBar.lock()) bar->setAlpha(0);
                                    },
                                    [weakBar, weakSelf = weak_from_this()](bool) {
                                        // Ready for the next page, empty, unless one began meanwhile.
                                        auto self = std::static_pointer_cast<const WebViewProgressView>(weakSelf.lock());
                                        // Progress below 1 here means a new page began during the
                                        // fade, and emptying the bar would wipe out its growth.
                                        if (!self || self->progress() < 1) return;
                                        if (auto bar = weakBar.lock()) {
                                            CGRect frame = bar->frame();
                                            frame.size.width = 0;
                                            bar->setFrame(frame);
                                        }
                                    });
    } else {
        // Any value under 1 makes the bar visible again, undoing the fade of the previous page.
        bar_->setAlpha(1);
    }
}
