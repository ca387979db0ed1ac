#include "QXControls/Utils/QXTableViewBoard/QXListPaging.h"

#include "kits/refresh/RefreshAutoFooter.h"
#include "kits/refresh/RefreshBackFooter.h"
#include "kits/refresh/UIScrollView+Refresh.h"
#include "uikit/scroll/UITableView.h"

void QXListPaging::headerFired() {
    pageIndex_ = 1;
    if (refreshingBlock_) refreshingBlock_(pageIndex_);
}

void QXListPaging::footerFired() {
    pageIndex_ += 1;
    if (refreshingBlock_) refreshingBlock_(pageIndex_);
}

void QXListPaging::installHeader(UITableView* table, std::weak_ptr<NSObject> self) {
    if (!table) return;
    auto header = RefreshHeader::headerWithRefreshingBlock([this, self] {
        if (self.lock()) headerFired();
    });
    header->setAutomaticallyChangeAlpha(true);
    setRefreshHeader(*table, header);
}

void QXListPaging::installFooter(UITableView* table, bool automatic, std::weak_ptr<NSObject> self) {
    if (!table) return;
    auto action = [this, self] {
        if (self.lock()) footerFired();
    };
    std::shared_ptr<RefreshFooter> footer;
    if (automatic) footer = RefreshAutoFooter::footerWithRefreshingBlock(action);
    else footer = RefreshBackFooter::footerWithRefreshingBlock(action);
    setRefreshFooter(*table, footer);
}

void QXListPaging::removeHeader(UITableView* table) {
    if (table) setRefreshHeader(*table, nullptr);
}

void QXListPaging::removeFooter(UITableView* table) {
    if (table) setRefreshFooter(*table, nullptr);
}

void QXListPaging::endRefreshing(UITableView* table, bool noMoreData) {
    if (!table) return;
    if (auto header = refreshHeader(*table)) header->endRefreshing();
    if (auto footer = refreshFooter(*table)) {
        footer->endRefreshing();
        if (noMoreData) footer->endRefreshingWithNoMoreData();
    }
}

void QXListPaging::cleanNoMoreData(UITableView* table) {
    if (!table) return;
    if (auto footer = refreshFooter(*table)) footer->resetNoMoreData();
}

void QXListPaging::beginHeaderRefreshing(UITableView* table) {
    if (!table) return;
    if (auto header = refreshHeader(*table)) header->beginRefreshing();
}
