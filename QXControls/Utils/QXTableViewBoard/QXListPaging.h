#pragma once
// The paging both list classes share: the page counter and the owner's loader, and the
// driving of the header and footer that the pull-to-refresh kit puts on a table.

#include <cstdint>
#include <functional>
#include <memory>

class NSObject;
class UITableView;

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
    void installHeader(UITableView* table, std::weak_ptr<NSObject> self);
    void installFooter(UITableView* table, bool automatic, std::weak_ptr<NSObject> self);
    static void removeHeader(UITableView* table);
    static void removeFooter(UITableView* table);
    // Ends both controls' refreshing; with noMoreData the footer then shows it.
    static void endRefreshing(UITableView* table, bool noMoreData);
    static void cleanNoMoreData(UITableView* table);
    static void beginHeaderRefreshing(UITableView* table);

private:
    std::int64_t pageIndex_ = 0;
    RefreshingBlock refreshingBlock_;
};
