#pragma once
// A board that owns one full-size table, is its data source and delegate, and pages it:
// the pull-down header asks the refreshing block for page 1, the load-more footer for the
// next page. The table exists only once the view has loaded, after the set-up hooks.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

#include "QXControls/Utils/QXTableViewBoard/QXListPaging.h"
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"
#include "uikit/scroll/UITableView.h"

class QXTableViewBoard : public QXViewBoard,
                         public UITableViewDataSource,
                         public UITableViewDelegate,
                         public QXListPaging {
public:
    std::string className() const override { return "QXTableViewBoard"; }

    void viewDidLoad() override;
    // The inherited commonInit, then the page counter starts at 1.
    void commonInit() override;

    void showsRefreshHeader();
    void hidesRefreshHeader();
    // An auto-loading footer (true) or a pull-up one (false), replacing any.
    void showsRefreshFooterWithAuto(bool automatic);
    void showsRefreshFooter() { showsRefreshFooterWithAuto(true); }
    void hidesRefreshFooter();
    // Reloads the rows and ends both controls' refreshing; the footer then shows
    // "no more data" when asked.
    void reloadDataWithNoMoreData(bool noMoreData);
    void reloadData() { reloadDataWithNoMoreData(false); }
    void cleanNoMoreDataState();
    // Refreshes as if the header had been pulled; nothing without a header.
    void autoRefreshing();

    // Defaults that list boards override: no rows; a default-style "Cell".
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    // Both bases answer will-display; the controller's own one (which load hooks wrap) holds.
    void tableViewWillDisplayCell(UITableView& table, UITableViewCell& cell, const NSIndexPath& indexPath) override {
        UIViewController::tableViewWillDisplayCell(table, cell, indexPath);
    }

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

private:
    std::shared_ptr<UITableView> tableView_;
};

QXCONTROLS_EXPORT_END
