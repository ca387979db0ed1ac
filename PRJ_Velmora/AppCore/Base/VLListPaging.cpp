#include "AppCore/Base/VLListPaging.h"

#include <algorithm>

#include "QXControls/Utils/QXTableViewBoard/QXTableViewBoard.h"
#include "kits/refresh/RefreshFooter.h"
#include "kits/refresh/UIScrollView+Refresh.h"

void VLListPaging::attach(QXTableViewBoard& board, Options options, Loader load) {
    board_ = &board;
    options_ = options;
    load_ = std::move(load);
    arrived_ = 0;
    if (options_.pullsDown) board.showsRefreshHeader();
    // A one-page list still gets a footer: it only ever shows the end marker.
    board.showsRefreshFooter();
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
    const bool atEnd = !options_.loadsMore || itemsInReply < options_.pageSize;
    showEndMarker(atEnd);
    board_->reloadDataWithNoMoreData(atEnd);
    if (isFirstPage(page)) bringOffsetIntoRange();
}

void VLListPaging::pageFailed(std::int64_t, bool markEnd) {
    if (!board_) return;
    // The counter goes back to the last page in the list, so the next load-more asks the
    // one after it: the page that failed, or the second after a failed pull-down.
    board_->setPageIndex(std::max<std::int64_t>(arrived_, 0));
    const bool atEnd = markEnd || !options_.loadsMore;
    showEndMarker(atEnd);
    board_->reloadDataWithNoMoreData(atEnd);
}

void VLListPaging::reloadRows() {
    if (!board_) return;
    board_->reloadDataWithNoMoreData(atEnd_);
}

void VLListPaging::showEndMarker(bool atEnd) {
    atEnd_ = atEnd;
    auto table = board_->tableView();
    if (!table) return;
    auto footer = refreshFooter(*table);
    if (!footer) return;
    // The footer hides itself under an empty list; once the list has ended it stays, so
    // an empty list says it is complete rather than showing a blank page.
    footer->setAutomaticallyHidden(!atEnd);
    if (atEnd) footer->setHidden(false);
}

void VLListPaging::bringOffsetIntoRange() {
    auto table = board_->tableView();
    if (!table) return;
    table->layoutIfNeeded();
    const CGPoint offset = table->contentOffset();
    const CGFloat highest = table->maximumContentOffset().y;
    if (offset.y > highest) table->setContentOffset(CGPointMake(offset.x, highest));
}
