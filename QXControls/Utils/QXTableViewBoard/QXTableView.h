#pragma once
// A table that pages itself, for lists that are views inside a board. Its page counter
// starts at 0. Every reload of it, by anybody, also ends the header's and the footer's
// refreshing.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

#include "QXControls/Utils/QXTableViewBoard/QXListPaging.h"
#include "uikit/scroll/UITableView.h"

class QXTableView : public UITableView, public QXListPaging {
public:
    using UITableView::UITableView;
    std::string className() const override { return "QXTableView"; }

    void showsRefreshHeader();
    void hidesRefreshHeader();
    void showsRefreshFooterWithAuto(bool automatic);
    void showsRefreshFooter() { showsRefreshFooterWithAuto(true); }
    void hidesRefreshFooter();
    void reloadDataWithNoMoreData(bool noMoreData);
    void reloadData() override;
    void cleanNoMoreDataState();
    void autoRefreshing();
};

QXCONTROLS_EXPORT_END
