/*
 * Builds the board's table when its view loads and forwards the paging calls to it. The paging
 * helpers and reloadDataWithNoMoreData do nothing while the table has not been made yet.
 */
#include "QXControls/Utils/QXTableViewBoard/QXTableViewBoard.h"

#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIColor.h"

void QXTableViewBoard::viewDidLoad() {
    QXViewBoard::viewDidLoad();
    if (auto nav = navigationController()) nav->navigationBar()->setTranslucent(true);
    auto root = view();
    // The table is full-size and clear, stretches with the view, and is sent behind every other
    // subview so the board's other views stay on top.
    tableView_ = std::make_shared<UITableView>(root->bounds(), UITableViewStyle::Plain);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The board serves as data source and delegate through its own shared pointer, cast to each
    // interface.
    auto self = sharedAs<QXTableViewBoard>();
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    root->addSubview(tableView_);
    root->sendSubviewToBack(tableView_.get());
    // An empty footer view: no separator lines below the last row.
    tableView_->setTableFooterView(std::make_shared<UIView>(CGRectZero));
}

void QXTableViewBoard::commonInit() {
    QXViewBoard::commonInit();
    // Boards count pages from 1, whereas a plain QXTableView starts at 0.
    setPageIndex(1);
}

void QXTableViewBoard::showsRefreshHeader() { installHeader(tableView_.get(), weak_from_this()); }
void QXTableViewBoard::hidesRefreshHeader() { removeHeader(tableView_.get()); }
void QXTableViewBoard::showsRefreshFooterWithAuto(bool automatic) {
    installFooter(tableView_.get(), automatic, weak_from_this());
}
void QXTableViewBoard::hidesRefreshFooter() { removeFooter(tableView_.get()); }

void QXTableViewBoard::reloadDataWithNoMoreData(bool noMoreData) {
    if (!tableView_) return;
    tableView_->reloadData();
    endRefreshing(tableView_.get(), noMoreData);
}

void QXTableViewBoard::cleanNoMoreDataState() { cleanNoMoreData(tableView_.get()); }
void QXTableViewBoard::autoRefreshing() { beginHeaderRefreshing(tableView_.get()); }

long QXTableViewBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return 0; }

std::shared_ptr<UITableViewCell> QXTableViewBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath) {
    // Reuses a "Cell" when the table has one, otherwise makes a default-style cell with that
    // identifier.
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
    return cell;
}
