/*
 * Draws a centred row of dots, one per page, and steps the current page on a tap. The setters keep
 * the page count and current page in range. rectForDot places each dot from the bounds, dot size
 * and gap, and pagesWithDotsIn turns a dirty rectangle into the dots that drawRect fills.
 */
#include "uikit/UIPageControl.h"

#include <algorithm>
#include <cmath>

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

UIPageControl::UIPageControl(CGRect frame) : UIControl(frame) { setOpaque(false); }

void UIPageControl::setNumberOfPages(long pages) {
    numberOfPages_ = std::max(0L, pages);
    // Keeps the current page valid when the count shrinks: with 0 pages it becomes 0, and with 3
    // pages a current page of 5 becomes 2.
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
    // Uses the platform constants, not this control's dot settings: 3 pages give 3·7 + 2·9 = 39
    // wide, and the height is always 37.
    return {pages * kDotDiameter + (pages - 1) * kDotGap, 37};
}

void UIPageControl::setDotDiameter(CGFloat diameter) {
    dotDiameter_ = diameter;
    setNeedsDisplay();
}

void UIPageControl::setDotGap(CGFloat gap) {
    dotGap_ = gap;
    setNeedsDisplay();
}

CGFloat UIPageControl::dotsWidth(long pages) const {
    return pages <= 0 ? 0 : static_cast<CGFloat>(pages) * dotDiameter_ + static_cast<CGFloat>(pages - 1) * dotGap_;
}

CGSize UIPageControl::sizeThatFits(CGSize) const { return {dotsWidth(numberOfPages_), std::max<CGFloat>(37, dotDiameter_)}; }

CGRect UIPageControl::rectForDot(long page) const {
    CGRect b = bounds();
    // The row is centred in the bounds: with a width of 100 and 3 default dots, the row is 39
    // wide, dot 0 starts at 30.5 and dot 1 at 46.5.
    CGFloat x = b.midX() - dotsWidth(numberOfPages_) / 2 + static_cast<CGFloat>(page) * (dotDiameter_ + dotGap_);
    return CGRectMake(x, b.midY() - dotDiameter_ / 2, dotDiameter_, dotDiameter_);
}

std::pair<long, long> UIPageControl::pagesWithDotsIn(CGRect rect) const {
    if (numberOfPages_ <= 0 || rect.isEmpty() || !std::isfinite(rect.minX()) || !std::isfinite(rect.maxX())) return {0, 0};
    const CGFloat step = dotDiameter_ + dotGap_;
    // A step that is zero, negative or NaN cannot be divided by, so every page is answered.
    if (!(step > 0)) return {0, numberOfPages_};
    const CGFloat start = rectForDot(0).minX();
    // A dot meets the rectangle when it starts before its right edge and ends after its left.
    const CGFloat first = std::ceil((rect.minX() - start - dotDiameter_) / step);
    // With dots starting at 30.5, a step of 16 and a diameter of 7, a rectangle from x 40 to 60
    // gives first = ceil(2.5 / 16) = 1 and end = ceil(29.5 / 16) = 2, which is only dot 1.
    const CGFloat end = std::ceil((rect.maxX() - start) / step);
    const auto clamp = [this](CGFloat page) {
        return static_cast<long>(std::clamp<CGFloat>(page, 0, static_cast<CGFloat>(numberOfPages_)));
    };
    return {clamp(first), std::max(clamp(first), clamp(end))};
}

void UIPageControl::endTrackingWithTouch(UITouch* touch, UIEvent*) {
    if (!touch || !isTouchInside() || showsNothing()) return;
    CGFloat x = touch->locationInView(this).x;
    // A tap left of the current dot's centre goes back a page, anywhere else forward; at either
    // end the clamp keeps the page and nothing is sent.
    long page = currentPage_ + (x < rectForDot(currentPage_).midX() ? -1 : 1);
    page = std::clamp(page, 0L, numberOfPages_ - 1);
    if (page == currentPage_) return;
    setCurrentPage(page);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIPageControl::drawRect(CGRect rect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context || showsNothing()) return;
    auto other = pageTint_ ? pageTint_ : UIColor::colorWithWhite(1, 0.35);
    auto current = currentTint_ ? currentTint_ : UIColor::whiteColor();
    auto [first, end] = pagesWithDotsIn(rect);
    for (long i = first; i < end; ++i) {
        context->setFillColor(i == currentPage_ ? current : other);
        context->fillEllipseInRect(rectForDot(i));
    }
}
