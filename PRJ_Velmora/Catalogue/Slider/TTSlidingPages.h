#pragma once
// A paging scroller that keeps only three page views: the current page in the middle of
// a content five pages wide, its neighbours either side. When the current page changes
// it asks its data source again for the three views, so pages are made and loaded
// lazily; the data source should answer the same view for the same index.

#include <cstdint>
#include <memory>

#include "uikit/scroll/UIScrollView.h"

class TTSlidingPages;

class TTSlidingPageDataSource {
public:
    virtual ~TTSlidingPageDataSource() = default;
    virtual std::shared_ptr<UIView> viewAtIndex(long index) = 0;
};

class TTSlidingPagesDelegate {
public:
    virtual ~TTSlidingPagesDelegate() = default;
    virtual void slidingPagesCurrentPageChanged(TTSlidingPages&, long /*index*/) {}
    virtual void slidingPagesDidScroll(TTSlidingPages&, CGRect /*visibleRect*/) {}
    virtual void slidingPagesWillBeginDragging(TTSlidingPages&) {}
    virtual void slidingPagesDidEndDragging(TTSlidingPages&) {}
    virtual void slidingPagesWillBeginDecelerating(TTSlidingPages&) {}
    virtual void slidingPagesDidEndDeceleratingAtPageIndex(TTSlidingPages&, long /*page*/) {}
};

class TTSlidingPages : public UIScrollView {
public:
    enum Transition { TransitionNone = 0, TransitionForward = 1, TransitionBackward = 2 };

    explicit TTSlidingPages(CGRect frame);
    std::string className() const override { return "TTSlidingPages"; }

    std::shared_ptr<TTSlidingPageDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TTSlidingPageDataSource> source) { dataSource_ = std::move(source); }
    std::shared_ptr<TTSlidingPagesDelegate> controlDelegate() const { return controlDelegate_.lock(); }
    void setControlDelegate(std::weak_ptr<TTSlidingPagesDelegate> delegate) { controlDelegate_ = std::move(delegate); }

    std::int32_t numberOfPages() const { return numberOfPages_; }
    // A new count reloads and shows page 0.
    void setNumberOfPages(std::int32_t count);
    std::int32_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::int32_t index) { setCurrentViewController(index); }
    void reloadPages() { setCurrentViewController(0); }
    void setPage(std::int32_t index, bool animated) { setPageTransition(index, TransitionForward, animated); }
    void setPageTransition(std::int32_t index, Transition transition, bool animated);
    void moveByPages(std::int32_t delta, bool animated);
    std::int32_t pageIndexByAdding(std::int32_t delta, std::int32_t index) const;
    CGRect visibleRect() const;

private:
    class Events;
    void setCurrentViewController(std::int32_t page);
    void place(const std::shared_ptr<UIView>& view, int slot);
    void didScroll();
    CGFloat pageWidth() const { return frame_.size.width; }

    std::weak_ptr<TTSlidingPageDataSource> dataSource_;
    std::weak_ptr<TTSlidingPagesDelegate> controlDelegate_;
    std::shared_ptr<Events> events_;  // the scroll delegate: the pager itself
    std::int32_t numberOfPages_ = 0;
    std::int32_t currentPage_ = -1;
    bool manualAnimation_ = false;
    bool circular_ = false;  // never set: the pager does not wrap
    CGRect frame_;           // the frame at creation; a later frame does not change the pages
};
