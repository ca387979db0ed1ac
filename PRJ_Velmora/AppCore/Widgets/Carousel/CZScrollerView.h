#pragma once
// The app's endless picture carousel: pages horizontally through any number of pictures,
// wraps around at both ends, turns to the next picture by itself every 3 seconds and
// reports taps on the current picture. Only three picture views exist at a time (the
// previous, the current and the next), asked afresh from the data source whenever the
// page changes. Page dots along the bottom edge show the current page.

#include <cstdint>
#include <memory>

#include "uikit/UIView.h"
#include "uikit/scroll/UIScrollView.h"

class CZScrollerView;
class UIPageControl;

class CZScrollerDataSource {
public:
    virtual ~CZScrollerDataSource() = default;
    virtual long numberOfImages() = 0;
    // A new view for the picture, framed at (0, 0) with the carousel's size.
    virtual std::shared_ptr<UIView> imageViewAtIndex(long index) = 0;
};

class CZScrollerDelegate {
public:
    virtual ~CZScrollerDelegate() = default;
    virtual void scrollerDidSelectAtIndex(CZScrollerView& /*scroller*/, long /*index*/) {}
};

class CZScrollerView : public UIView, public UIScrollViewDelegate {
public:
    static constexpr double kTurnSeconds = 3;

    static std::shared_ptr<CZScrollerView> initWithFrame(CGRect frame);
    explicit CZScrollerView(CGRect frame);
    std::string className() const override { return "CZScrollerView"; }

    // Neither is retained.
    std::shared_ptr<CZScrollerDataSource> dataSource() const { return dataSource_.lock(); }
    // Stores the data source and reloads with automatic turning.
    void setDataSource(std::weak_ptr<CZScrollerDataSource> dataSource);
    std::shared_ptr<CZScrollerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CZScrollerDelegate> delegate) { delegate_ = std::move(delegate); }

    std::int32_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::int32_t page) { currentPage_ = page; }
    bool autoScrolled() const { return autoScrolled_; }
    void setAutoScrolled(bool autoScrolled) { autoScrolled_ = autoScrolled; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }

    void reloadDataAuto(bool autoScrolled);
    // Moves to the third slot, whatever the index: the move turns to the next picture.
    void setSelectedIndex(long index, bool animated);
    // Turns to the next picture with animation (what the 3-second turn performs).
    void scroll();

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

private:
    void build();
    void loadViews();
    void handleTap();
    long wrapped(long index) const;
    void scheduleTurn();

    std::weak_ptr<CZScrollerDataSource> dataSource_;
    std::weak_ptr<CZScrollerDelegate> delegate_;
    std::int32_t currentPage_ = 0;
    bool autoScrolled_ = false;
    long imageCount_ = 0;
    std::shared_ptr<UIView> views_[3];
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIPageControl> pageControl_;
};
