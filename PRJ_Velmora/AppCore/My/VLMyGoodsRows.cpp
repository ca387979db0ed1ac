/*
 * The favourites and history boards share their goods rows here. goodsRowCell fills a reused or
 * new VLCollectionCell from the goods at its row, and openGoodsRow hands a tapped goods to the
 * router.
 */
#include "AppCore/My/VLMyGoodsRows.h"

#include "AppCore/My/VLCollectionCell.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Router/VLCellFinder.h"

std::shared_ptr<UITableViewCell> goodsRowCell(UITableView& table, const std::vector<std::shared_ptr<VLShopping>>& goods,
                                              NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<VLCollectionCell>(
        table.dequeueReusableCellWithIdentifier(VLCollectionCell::kReuseIdentifier));
    // A dequeue that gives nothing, or a cell of another class, is replaced by a new cell.
    if (!cell) cell = std::make_shared<VLCollectionCell>();
    // A row outside the array gets the cell back without new data.
    if (indexPath.row >= 0 && indexPath.row < static_cast<long>(goods.size()))
        cell->setDataShopping(*goods[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void openGoodsRow(const std::vector<std::shared_ptr<VLShopping>>& goods, NSIndexPath indexPath,
                  const std::shared_ptr<UIViewController>& board) {
    // A tap on a row outside the array does nothing.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(goods.size())) return;
    // The router opens the goods page for a goods.
    VLCellFinder::modelClick(goods[static_cast<std::size_t>(indexPath.row)], board);
}
