#pragma once
// The paging the list classes share: the page counter and the owner's loader, and the
// driving of the header and footer that the pull-to-refresh kit puts on a list.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <cstdint>
#include <functional>
#include <memory>

class NSObject;
class UIScrollView;

class QXListPaging {
public:
    using RefreshingBlock = std::function<void(std::int64_t page)>;
    virtual ~QXListPaging() = default;

    std::int64_t pageIndex() const { return pageIndex_; }
    void setPageIndex(std::int64_t page) { pageIndex_ = page; }
    const RefreshingBlock& refreshingBlock() const { return refreshingBlock_; }
    void setRefreshingBlock(RefreshingBlock block) { refreshingBlock_ = std::move(block); }

protected:
    // The header and footer actions; they read the counter and the block when they fire.
    void headerFired();
    void footerFired();

    // `self` keeps the actions from outliving the list's owner.
    void installHeader(UIScrollView* list, std::weak_ptr<NSObject> self);
    void installFooter(UIScrollView* list, bool automatic, std::weak_ptr<NSObject> self);
    static void removeHeader(UIScrollView* list);
    static void removeFooter(UIScrollView* list);
    // Ends both controls' refreshing; with noMoreData the footer then shows it.
    static void endRefreshing(UIScrollView* list, bool noMoreData);
    static void cleanNoMoreData(UIScrollView* list);
    static void beginHeaderRefreshing(UIScrollView* list);

private:
    std::int64_t pageIndex_ = 0;
    RefreshingBlock refreshingBlock_;
};

QXCONTROLS_EXPORT_END
