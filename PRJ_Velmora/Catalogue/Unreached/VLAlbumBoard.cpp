/*
 * Shows seven sample names, two to a row, in VLShoppingCell tiles. viewDidLoad fills the list, and
 * the row count follows from it. The row height is worked out from the screen width. Each tile's
 * tap goes through VLCellFinder's router.
 */
#include "Catalogue/Unreached/VLAlbumBoard.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/GoodsList/VLShoppingCell.h"
#include "Catalogue/Overseas/VLSamplePictures.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "QXControls/Categories/UITableViewCell/UITableViewCell+Expand.h"

void VLAlbumBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("商品列表");
    imageArray_.clear();
    for (int i = 0; i < 7; ++i) imageArray_.push_back(vlSamplePictureName(i));
}

// Rounds up for an odd last tile: (7 + 1) / 2 = 4 rows.
long VLAlbumBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return long(imageArray_.size() + 1) / 2; }

std::optional<CGFloat> VLAlbumBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    // On a 375-point screen: (375 − 45) × 0.5 / 0.69 + 20 ≈ 259 points.
    return (VLScreen::share().width() - 45) * 0.5 / 0.69 + 20;
}

std::shared_ptr<UITableViewCell> VLAlbumBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<VLShoppingCell>(table.dequeueReusableCellWithIdentifier("identifier_shop"));
    if (!cell) {
        cell = initWithReuseIdentifier<VLShoppingCell>("identifier_shop");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    // Held weakly, so a stored tap block does not keep the board alive.
    std::weak_ptr<VLAlbumBoard> weak = std::static_pointer_cast<VLAlbumBoard>(shared_from_this());
    // Fills the row's two tile indices; on the last row, 6 is the only index below 7.
    for (long i = indexPath.row * 2; i <= indexPath.row * 2 + 1 && i < long(imageArray_.size()); ++i) {
        // The entries are sample texts, not goods: the tiles keep their sample content and a
        // tap goes through the router, which opens a goods page only for a goods.
        cell->setDataShopping(nullptr, i, [weak] {
            if (auto board = weak.lock()) VLCellFinder::modelClick(nullptr, board);
        });
    }
    return cell;
}
