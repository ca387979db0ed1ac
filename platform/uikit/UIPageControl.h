#pragma once
// Page dots: the current page in one colour, the others in another; a tap left or right
// of the current dot steps one page that way and sends value changed.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <utility>

#include "uikit/UIControl.h"

class UIPageControl : public UIControl {
public:
    static constexpr CGFloat kDotDiameter = 7;
    static constexpr CGFloat kDotGap = 9;

    explicit UIPageControl(CGRect frame = CGRectZero);
    std::string className() const override { return "UIPageControl"; }

    long numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(long pages);
    // Kept within 0 ... numberOfPages - 1.
    long currentPage() const { return currentPage_; }
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    std::shared_ptr<UIColor> pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(std::shared_ptr<UIColor> color);
    std::shared_ptr<UIColor> currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::shared_ptr<UIColor> color);

    // The dots' size and the room between them (the platform's 7 and 9 unless set).
    CGFloat dotDiameter() const { return dotDiameter_; }
    void setDotDiameter(CGFloat diameter);
    CGFloat dotGap() const { return dotGap_; }
    void setDotGap(CGFloat gap);

    // With the platform's dots.
    static CGSize sizeForNumberOfPages(long pages);
    CGSize sizeThatFits(CGSize) const override;
    // Where the dots are, in the control's coordinates.
    CGRect rectForDot(long page) const;
    // The pages whose dots meet the rectangle, as [first, end): however many pages there
    // are, drawing costs only the dots in view.
    std::pair<long, long> pagesWithDotsIn(CGRect rect) const;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void drawRect(CGRect rect) override;

private:
    bool showsNothing() const { return numberOfPages_ <= 0 || (hidesForSinglePage_ && numberOfPages_ == 1); }
    CGFloat dotsWidth(long pages) const;
    long numberOfPages_ = 0;
    CGFloat dotDiameter_ = kDotDiameter;
    CGFloat dotGap_ = kDotGap;
    long currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    std::shared_ptr<UIColor> pageTint_;
    std::shared_ptr<UIColor> currentTint_;
};

VELMORA_PLATFORM_EXPORT_END
