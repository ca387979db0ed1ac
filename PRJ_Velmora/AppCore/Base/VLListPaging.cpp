#include "AppCore/Base/VLListPaging.h"

#include <algorithm>

#include "QXControls/Utils/QXTableViewBoard/QXTableViewBoard.h"

void VLListPaging::attach(QXTableViewBoard& board, Options options, Loader load) {
    board_ = &board;
    options_ = options;
    load_ = std::move(load);
    arrived_ = 0;
    if (options_.pullsDown) board.showsRefreshHeader();
    // A list of one page has nothing to load more of.
    if (options_.loadsMore) board.showsRefreshFooter();
    else board.hidesRefreshFooter();
    std::weak_ptr<NSObject> alive = board.weak_from_this();
    board.setRefreshingBlock([this, alive](std::int64_t counter) {
        if (!alive.lock()) return;
        // A list of one page asks only that page, whatever the control.
        if (!options_.loadsMore) counter = 1;
        if (load_) load_(shopPage(counter));
    });
}

void VLListPaging::loadFirstPage() {
    if (!board_) return;
    board_->setPageIndex(1);
    if (load_) load_(options_.firstPage);
}

void VLListPaging::pageArrived(std::int64_t page, std::size_t itemsInReply) {
    if (!board_) return;
    arrived_ = counterOf(page);
    board_->setPageIndex(arrived_);
    atEnd_ = !options_.loadsMore || itemsInReply < options_.pageSize;
    board_->reloadDataWithNoMoreData(atEnd_);
    if (isFirstPage(page)) bringOffsetIntoRange();
}

void VLListPaging::pageFailed(std::int64_t, bool markEnd) {
    if (!board_) return;
    // The counter goes back to the last page in the list, so the next load-more asks the
    // one after it: the page that failed, or the second after a failed pull-down.
    board_->setPageIndex(std::max<std::int64_t>(arrived_, 0));
    atEnd_ = markEnd || !options_.loadsMore;
    board_->reloadDataWithNoMoreData(atEnd_);
}

void VLListPaging::reloadRows() {
    if (!board_) return;
    board_->reloadDataWithNoMoreData(atEnd_);
}

void VLListPaging::bringOffsetIntoRange() {
    auto table = board_->tableView();
    if (!table) return;
    table->layoutIfNeeded();
    const CGPoint offset = table->contentOffset();
    const CGFloat highest = table->maximumContentOffset().y;
    if (offset.y > highest) table->setContentOffset(CGPointMake(offset.x, highest));
}
