/*
 * Wires the paging helpers to the table itself, passing the table's own weak reference as owner.
 * The reloadData override ends both controls' refreshing on any reload.
 */
#include "QXControls/Utils/QXTableViewBoard/QXTableView.h"

void QXTableView::showsRefreshHeader() { installHeader(this, weak_from_this()); }
void QXTableView::hidesRefreshHeader() { removeHeader(this); }
void QXTableView::showsRefreshFooterWithAuto(bool automatic) { installFooter(this, automatic, weak_from_this()); }
void QXTableView::hidesRefreshFooter() { removeFooter(this); }

void QXTableView::reloadData() {
    UITableView::reloadData();
    endRefreshing(this, false);
}

void QXTableView::reloadDataWithNoMoreData(bool noMoreData) {
    reloadData();
    // reloadData has already ended refreshing; with noMoreData it ends again and marks the footer.
    if (noMoreData) endRefreshing(this, true);
}

void QXTableView::cleanNoMoreDataState() { cleanNoMoreData(this); }
void QXTableView::autoRefreshing() { beginHeaderRefreshing(this); }
