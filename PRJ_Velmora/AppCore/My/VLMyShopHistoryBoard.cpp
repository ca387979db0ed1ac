/*
 * Shows the goods history that VLSearchHistoryUtil returns when the view loads, using the shared
 * goods rows for cells and taps. Nothing reloads the list afterwards, so it shows the history as
 * it stood when the board loaded.
 */
#include "AppCore/My/VLMyShopHistoryBoard.h"

#include "AppCore/My/VLCollectionCell.h"
#include "AppCore/My/VLMyGoodsRows.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"

void VLMyShopHistoryBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("我的浏览记录");
    // The history is read after the base viewDidLoad has run.
    goodsArray_ = VLSearchHistoryUtil::getShopHistory();
}

long VLMyShopHistoryBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return static_cast<long>(goodsArray_.size()); }

std::optional<CGFloat> VLMyShopHistoryBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return VLCollectionCell::kRowHeight;
}

std::shared_ptr<UITableViewCell> VLMyShopHistoryBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                      NSIndexPath indexPath) {
    return goodsRowCell(table, goodsArray_, indexPath);
}

void VLMyShopHistoryBoard::tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // The board itself is passed as the controller the goods page is opened from.
    openGoodsRow(goodsArray_, indexPath, sharedAs<VLMyShopHistoryBoard>());
}
