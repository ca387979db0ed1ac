#include "uikit/UIPageControl.h"

#include <algorithm>

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

UIPageControl::UIPageControl(CGRect frame) : UIControl(frame) { setOpaque(false); }

void UIPageControl::setNumberOfPages(long pages) {
    numberOfPages_ = std::max(0L, pages);
    currentPage_ = std::clamp(currentPage_, 0L, std::max(0L, numberOfPages_ - 1));
    setNeedsDisplay();
}

void UIPageControl::setCurrentPage(long page) {
    page = std::clamp(page, 0L, std::max(0L, numberOfPages_ - 1));
    if (page == currentPage_) return;
    currentPage_ = page;
    setNeedsDisplay();
}

void UIPageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}
void UIPageControl::setPageIndicatorTintColor(std::shared_ptr<UIColor> color) {
    pageTint_ = std::move(color);
    setNeedsDisplay();
}
void UIPageControl::setCurrentPageIndicatorTintColor(std::shared_ptr<UIColor> color) {
    currentTint_ = std::move(color);
    setNeedsDisplay();
}

CGSize UIPageControl::sizeForNumberOfPages(long pages) {
    if (pages <= 0) return {0, 37};
    return {pages * kDotDiameter + (pages - 1) * kDotGap, 37};
}

CGRect UIPageControl::rectForDot(long page) const {
    CGRect b = bounds();
    CGFloat width = sizeForNumberOfPages(numberOfPages_).width;
    CGFloat x = b.midX() - width / 2 + static_cast<CGFloat>(page) * (kDotDiameter + kDotGap);
    return CGRectMake(x, b.midY() - kDotDiameter / 2, kDotDiameter, kDotDiameter);
}

void UIPageControl::endTrackingWithTouch(UITouch* touch, UIEvent*) {
    if (!touch || !isTouchInside() || showsNothing()) return;
    CGFloat x = touch->locationInView(this).x;
    long page = currentPage_ + (x < rectForDot(currentPage_).midX() ? -1 : 1);
    page = std::clamp(page, 0L, numberOfPages_ - 1);
    if (page == currentPage_) return;
    setCurrentPage(page);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIPageControl::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context || showsNothing()) return;
    auto other = pageTint_ ? pageTint_ : UIColor::colorWithWhite(1, 0.35);
    auto current = currentTint_ ? currentTint_ : UIColor::whiteColor();
    for (long i = 0; i < numberOfPages_; ++i) {
        context->setFillColor(i == currentPage_ ? current : other);
        context->fillEllipseInRect(rectForDot(i));
    }
}
