/*
 * Shows a full-screen guide once per installation over a given view. It has a rear and a front
 * background image, a paging scroll view of kPageCount screen-sized pages on top, and page dots.
 * Reaching the last page fades the front background to reveal the rear one, and a tap on that page
 * fades the whole guide out and removes it. The shown mark is kept in user defaults under
 * kShownKey, and any stored value counts.
 */
#include "AppCore/Widgets/Guider/QNGuider.h"

#include "AppCore/Base/VLScreen.h"
#include "foundation/UserDefaults.h"
#include "uikit/CALayer.h"
#include "uikit/CATransition.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIPageControl.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

const char* const kBackgrounds[] = {"引导页_11.jpg", "0引导页_21.jpg", "引导页_31.jpg", "plazabg.jpg"};
const char* const kPages[] = {"引导页_1.jpg", "引导页_2.jpg", "引导页_3.jpg", "引导页_4.png"};
constexpr int kBackgroundCount = 4;
constexpr int kPageCount = 4;

}  // namespace

void QNGuider::AddGuider(const std::shared_ptr<UIView>& view) {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // Returns when the mark is present, whatever its value, or when there is no view to show the
    // guide in.
    if (!defaults.objectForKey(kShownKey).isAbsent() || !view) return;
    view->addSubview(initWithFrame(view->bounds()));
    // The transition on the host's layer brings the guide in over half a second instead of at
    // once.
    auto transition = CATransition::animation();
    transition->duration = 0.5;
    view->layer()->addAnimation(transition, "animation");
    // Marked before the user has seen a page, so it never shows twice.
    defaults.setObject(Value(kShownKey), kShownKey);
    defaults.synchronize();
}

std::shared_ptr<QNGuider> QNGuider::initWithFrame(CGRect) {
    auto guide = std::make_shared<QNGuider>(CGRectMake(0, 0, VLScreen::share().width(), VLScreen::share().height()));
    guide->build();
    return guide;
}

void QNGuider::build() {
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    // Sizes passed through s are scaled by VLScreen::fixPix; the others are plain points.
    auto s = [](CGFloat x) { return CGFloat(VLScreen::fixPix(float(x))); };

    rear_ = std::make_shared<UIImageView>(bounds());
    // The rear background takes the last background image and sits 30 scaled points higher. The
    // front background, above it, takes the first image.
    rear_->setImage(UIImage::imageNamed(kBackgrounds[kBackgroundCount - 1]));
    CGRect rearFrame = rear_->frame();
    rearFrame.origin.y = -s(30);
    rear_->setFrame(rearFrame);
    addSubview(rear_);

    front_ = std::make_shared<UIImageView>(bounds());
    front_->setImage(UIImage::imageNamed(kBackgrounds[0]));
    addSubview(front_);

    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setPagingEnabled(true);
    scrollView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedAs<QNGuider>()));
    // Without bounce the pages cannot be pulled past the first or the last.
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setContentSize(CGSizeMake(kPageCount * W, bounds().size.height));
    addSubview(scrollView_);

    std::weak_ptr<QNGuider> weak = sharedAs<QNGuider>();
    for (int i = 0; i < kPageCount; ++i) {
        auto page = std::make_shared<UIImageView>(CGRectMake(i * W, 0, W, H));
        page->setImage(UIImage::imageNamed(kPages[i]));
        if (i == kPageCount - 1) {
            // The tap recognizer is on the whole last page, so a tap anywhere on it dismisses the
            // guide; the label only shows the words.
            page->setUserInteractionEnabled(true);
            auto enter = std::make_shared<UILabel>(CGRectMake((W - s(100)) / 2, H - s(150), s(100), s(40)));
            enter->setBackgroundColor(UIColor::colorWithRed(255 / 255.0, 108 / 255.0, 59 / 255.0, 1));
            // A corner radius of half the height fully rounds the button's ends.
            enter->layer()->setCornerRadius(s(40) / 2);
            enter->layer()->setMasksToBounds(true);
            enter->setText("立即进入");
            enter->setTextColor(UIColor::whiteColor());
            enter->setFont(UIFont::systemFontOfSize(18));
            enter->setTextAlignment(NSTextAlignmentCenter);
            page->addSubview(enter);
            page->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
                if (auto self = weak.lock()) self->dismiss();
            }));
        }
        scrollView_->addSubview(page);
    }

    pageControl_ = std::make_shared<UIPageControl>(CGRectMake(0, H - 80, W, 30));
    pageControl_->setNumberOfPages(kPageCount);
    pageControl_->setCurrentPage(0);
    addSubview(pageControl_);
}

void QNGuider::scrollViewDidScroll(UIScrollView& scrollView) {
    if (!pageControl_) return;  // still being built
    // Truncates, so the page number changes only once a page fully arrives: with width 375, offset
    // 1100 is still page 2 and 1125 is page 3.
    auto page = static_cast<std::int32_t>(scrollView.contentOffset().x / VLScreen::share().width());
    if (page == nowIndex_) return;
    if (page == kBackgroundCount - 1) {
        // The rear background shows from the last page on; swiping back leaves it.
        auto front = front_;
        UIView::animateWithDuration(0.5, [front] { front->setAlpha(0); });
    }
    nowIndex_ = page;
    pageControl_->setCurrentPage(page);
}

void QNGuider::dismiss() {
    std::weak_ptr<QNGuider> weak = sharedAs<QNGuider>();
    // Fades out over 0.7 seconds and leaves the view tree only when the fade ends. The weak
    // pointer lets a guide freed in the meantime skip both.
    UIView::animateWithDuration(
        0.7, [weak] { if (auto self = weak.lock()) self->setAlpha(0); },
        [weak](bool) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}
