/*
 * Implements the paging half of the table classes. The installers put pull-to-refresh controls on
 * a list; those controls' actions update pageIndex_ and call refreshingBlock_. Static helpers end,
 * reset or start the controls. The owner is passed in weakly, so an action that fires after the
 * owner is gone does nothing.
 */
#include "QXControls/Utils/QXTableViewBoard/QXListPaging.h"

#include "kits/refresh/RefreshAutoFooter.h"
#include "kits/refresh/RefreshBackFooter.h"
#include "kits/refresh/UIScrollView+Refresh.h"
#include "uikit/scroll/UIScrollView.h"

void QXListPaging::headerFired() {
    // Pulling down always restarts at page 1.
    pageIndex_ = 1;
    if (refreshingBlock_) refreshingBlock_(pageIndex_);
}

void QXListPaging::footerFired() {
    // Example: after a header fire the counter is 1; the next footer fire makes it 2 and asks the
    // block for page 2.
    pageIndex_ += 1;
    if (refreshingBlock_) refreshingBlock_(pageIndex_);
}

void QXListPaging::installHeader(UIScrollView* list, std::weak_ptr<NSObject> self) {
    if (!list) return;
    // this is the owner's paging part, so it is used only after the weak owner has locked.
    auto header = RefreshHeader::headerWithRefreshingBlock([this, self] {
        if (self.lock()) headerFired();
    });
    header->setAutomaticallyChangeAlpha(true);
    setRefreshHeader(*list, header);
}

void QXListPaging::installFooter(UIScrollView* list, bool automatic, std::weak_ptr<NSObject> self) {
    if (!list) return;
    auto action = [this, self] {
        if (self.lock()) footerFired();
    };
    std::shared_ptr<RefreshFooter> footer;
    // Either kind of footer is then set as the list's footer.
    if (automatic) footer = RefreshAutoFooter::footerWithRefreshingBlock(action);
    else footer = RefreshBackFooter::footerWithRefreshingBlock(action);
    setRefreshFooter(*list, footer);
}

void QXListPaging::removeHeader(UIScrollView* list) {
    if (list) setRefreshHeader(*list, nullptr);
}

void QXListPaging::removeFooter(UIScrollView* list) {
    if (list) setRefreshFooter(*list, nullptr);
}

void QXListPaging::endRefreshing(UIScrollView* list, bool noMoreData) {
    if (!list) return;
    if (auto header = refreshHeader(*list)) header->endRefreshing();
    if (auto footer = refreshFooter(*list)) {
        footer->endRefreshing();
        // The no-more-data state is applied after the plain end of refreshing.
        if (noMoreData) footer->endRefreshingWithNoMoreData();
    }
}

void QXListPaging::cleanNoMoreData(UIScrollView* list) {
    if (!list) return;
    if (auto footer = refreshFooter(*list)) footer->resetNoMoreData();
}

void QXListPaging::beginHeaderRefreshing(UIScrollView* list) {
    if (!list) return;
    if (auto header = refreshHeader(*list)) header->beginRefreshing();
}
