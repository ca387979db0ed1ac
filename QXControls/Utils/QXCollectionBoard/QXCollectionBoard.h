#pragma once
// The board for waterfall lists: owns one full-size QXCollectionView, is its data source
// and delegate, and pages it the way QXTableViewBoard pages its table. The page counter
// starts at 0 and only the header (page 1) and the footer (one more) change it. Subclasses
// set the column counts on collectionView() after the inherited viewDidLoad, and supply
// the items by overriding the data-source calls.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <cstdint>
#include <memory>

#include "QXControls/Utils/QXCollectionBoard/QXCollectionView.h"
#include "QXControls/Utils/QXTableViewBoard/QXListPaging.h"
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"

class QXCollectionBoard : public QXViewBoard,
                          public QXCollectionViewDataSource,
                          public QXCollectionViewDelegate,
                          private QXListPaging {
public:
    using QXListPaging::RefreshingBlock;
    std::string className() const override { return "QXCollectionBoard"; }

    // The inherited load and hooks, then the collection view on top of what the hooks added.
    void viewDidLoad() override;

    void showsRefreshHeader();
    void hidesRefreshHeader();
    // An auto-loading footer (true) or a pull-up one (false), replacing any. It stays
    // visible while the collection holds no items.
    void showsRefreshFooterWithAuto(bool automatic);
    void showsRefreshFooter() { showsRefreshFooterWithAuto(true); }
    void hidesRefreshFooter();
    // Lays the collection out again and ends both controls' refreshing; the footer then
    // shows "no more data" when asked.
    void reloadDataWithNoMoreData(bool noMoreData);
    void reloadData() { reloadDataWithNoMoreData(false); }
    void cleanNoMoreDataState();
    // Refreshes as if the header had been pulled; nothing without a header.
    void autoRefreshing();

    // Defaults: no items; a pooled view or a new cell; square items; taps ignored.
    std::int64_t numberOfViewsInCollectionView(QXCollectionView& collectionView) override;
    std::shared_ptr<UIView> collectionViewViewAtIndex(QXCollectionView& collectionView, std::int64_t index) override;
    double heightForViewAtIndex(std::int64_t index) override;

    using QXListPaging::pageIndex;
    using QXListPaging::refreshingBlock;
    using QXListPaging::setRefreshingBlock;
    // Made when the view loads; nothing before.
    const std::shared_ptr<QXCollectionView>& collectionView() const { return collectionView_; }

private:
    std::shared_ptr<QXCollectionView> collectionView_;
};

QXCONTROLS_EXPORT_END
