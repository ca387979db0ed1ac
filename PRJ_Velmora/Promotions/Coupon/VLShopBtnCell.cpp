/*
 * Builds a cell whose sideways scroller holds gift tiles, each a quarter of the screen wide and 55
 * points taller than wide. A grey band lies below the scroller. Calling setDetaolsCellData again
 * rebuilds the tiles and replaces the block. Each tile's tap reads block_ when the tap happens, so
 * it calls the block from the latest fill, not the block from when the tile was made.
 */
#include "Promotions/Coupon/VLShopBtnCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/VLCatalogueColors.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/graphics/UIFont.h"

VLShopBtnCell::VLShopBtnCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    // Example, W = 375: T = 93.75, the scroller is 148.75 tall from y 10, and the 15-point band
    // starts at y 168.75.
    CGFloat W = VLScreen::share().width(), T = W / 4;
    btnScroller_ = std::make_shared<UIScrollView>(CGRectMake(0, 10, W, T + 55));
    btnScroller_->setBackgroundColor(UIColor::clearColor());
    btnScroller_->setBounces(false);
    btnScroller_->setShowsHorizontalScrollIndicator(false);
    btnScroller_->setShowsVerticalScrollIndicator(false);
    contentView()->addSubview(btnScroller_);
    auto band = std::make_shared<UIView>(CGRectMake(0, 10 + T + 55 + 10, W, 15));
    band->setBackgroundColor(vlPageGreyColor());
    contentView()->addSubview(band);
}

void VLShopBtnCell::setDetaolsCellData(const std::vector<std::shared_ptr<VLShopping>>& goods, TileBlock block) {
    block_ = std::move(block);
    // The subviews are copied first, because removeFromSuperview changes the scroller's live list
    // while it is being walked.
    for (auto view : std::vector<std::shared_ptr<UIView>>(btnScroller_->subviews())) view->removeFromSuperview();
    CGFloat W = VLScreen::share().width(), T = W / 4;
    auto n = CGFloat(goods.size());
    // Fewer than six goods: a width of T + 10 per tile plus 20. Example, W = 375 and three goods
    // gives 331.25, narrower than the screen, so the row does not scroll. Six or more gives 5T +
    // 80, the width of the five tiles the loop lays out. The height of 0 stops vertical scrolling.
    btnScroller_->setContentSize(CGSizeMake(goods.size() < 6 ? T * n + 10 * n + 20 : T * 5 + 80, 0));
    std::weak_ptr<VLShopBtnCell> weak = std::static_pointer_cast<VLShopBtnCell>(shared_from_this());
    for (std::size_t i = 0; i < goods.size() && i < kMostTiles; ++i) {
        auto gift = goods[i];
        // Tiles start 15 in and step T + 10, so the fifth tile ends at 5T + 55.
        auto tile = std::make_shared<UIView>(CGRectMake(15 + CGFloat(i) * (T + 10), 0, T, T + 55));
        tile->setBackgroundColor(UIColor::clearColor());
        // The recognizer holds the cell weakly; a strong capture would close a loop from the cell
        // through the scroller, tile and recognizer back to the cell.
        tile->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, gift](UIGestureRecognizer&) {
            if (auto self = weak.lock(); self && self->block_) self->block_(gift);
        }));
        auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, T, T));
        picture->setBackgroundColor(vlLineGreyColor());
        setRemoteImage(*picture, gift->urlImage);
        auto name = std::make_shared<UILabel>(CGRectMake(0, T, T, 35));
        name->setText(gift->name);
        name->setFont(UIFont::systemFontOfSize(14));
        name->setTextColor(UIColor::grayColor());
        name->setNumberOfLines(2);
        name->setTextAlignment(NSTextAlignmentCenter);
        name->setBackgroundColor(UIColor::clearColor());
        auto price = std::make_shared<UILabel>(CGRectMake(0, T + 35, T, 20));
        price->setText("￥" + gift->present);
        price->setFont(UIFont::systemFontOfSize(14));
        price->setTextColor(UIColor::redColor());
        price->setTextAlignment(NSTextAlignmentCenter);
        price->setBackgroundColor(UIColor::clearColor());
        tile->addSubview(picture);
        tile->addSubview(name);
        tile->addSubview(price);
        btnScroller_->addSubview(tile);
    }
}
