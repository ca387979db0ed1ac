/*
 * Builds one table row with two goods tiles side by side on the page grey. Each tile's tap
 * recogniser reads its block from taps_ when tapped. setDataShopping fills a tile and replaces its
 * block, so a reused row opens whatever it last showed.
 */
#include "Catalogue/GoodsList/VLShoppingCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/GoodsList/VLShoppingView.h"
#include "Catalogue/VLCatalogueColors.h"
#include "uikit/UITapGestureRecognizer.h"

CGSize VLShoppingCell::tileSize(CGFloat screenWidth) {
    // Two tiles share the width after three 15-point gaps, and the height is the width divided by
    // 0.69. A 375-wide screen gives 165 × about 239.1.
    float b = (float(screenWidth) - 45) * 0.5f;
    return CGSizeMake(b, b / 0.69);
}

VLShoppingCell::VLShoppingCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    contentView()->setBackgroundColor(vlPageGreyColor());
    auto size = tileSize(VLScreen::share().width());
    for (int k = 0; k < 2; ++k) {
        // Tiles sit at x 15 and 15 + width + 15; on a 375-wide screen that is 15 and 195.
        auto tile = std::make_shared<VLShoppingView>(CGRectMake(15 + (size.width + 15) * k, 10, size.width, size.height));
        tile->setBackgroundColor(UIColor::whiteColor());
        tile->setTag(1213 + k);
        // One tap action per tile; filling the row replaces the goods it opens.
        auto* self = this;
        auto tap = std::make_shared<UITapGestureRecognizer>([self, k](UIGestureRecognizer&) {
            // The block is looked up at tap time, so a tap before any fill does nothing.
            if (self->taps_[k]) self->taps_[k]();
        });
        tile->addGestureRecognizer(tap);
        contentView()->addSubview(tile);
        (k == 0 ? left_ : right_) = tile;
    }
}

void VLShoppingCell::setDataShopping(const std::shared_ptr<NSObject>& goods, long index, TapBlock tapBlock) {
    // Odd indexes go to the right tile and show it; even ones go to the left tile and hide the
    // right. The left must be filled before the right, or the right ends up hidden.
    int side = index % 2 == 1 ? 1 : 0;
    auto tile = side ? right_ : left_;
    tile->fillDataShoppingView(goods);
    taps_[side] = std::move(tapBlock);
    if (side) right_->setHidden(false);
    else right_->setHidden(true);
}
