/*
 * Rebuilds a goods grid from a VLClassificationModel at each call. The old grid view is removed,
 * and a new one holds up to five tiles and, from six goods on, a see-more tile in the sixth slot.
 * The height covers one row below four goods and two rows otherwise.
 */
#include "Catalogue/Home/Feed/VLGoodsCell.h"

#include <algorithm>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Home/Feed/VLClassificationModel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIImage.h"

namespace {
constexpr std::size_t kSeeMoreFrom = 6;
constexpr std::size_t kMostGoods = 5;
}  // namespace

void VLGoodsCell::clearGoodsList() {
    if (goodsView_) goodsView_->removeFromSuperview();
    goodsView_.reset();
}

void VLGoodsCell::setDataGoodsList(const std::shared_ptr<NSObject>& model, VLFeedTapBlock block) {
    auto group = std::dynamic_pointer_cast<VLClassificationModel>(model);
    if (!group) return;
    CGFloat w = VLScreen::share().width();
    // Three columns with 15-point edges and 10-point gaps: on 375 points e is about 108.3.
    CGFloat e = (w - 50) / 3;
    std::size_t n = group->dataSource.size();
    clearGoodsList();
    // Four or five goods also take two rows; with no goods the grid is one empty row plus the
    // band.
    CGFloat H = n < 4 ? e + 95 : 2 * (e + 55) + 40;
    goodsView_ = std::make_shared<UIView>(CGRectMake(0, 0, w, H));
    goodsView_->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(goodsView_);

    auto frameAt = [e](std::size_t j) {
        // Tiles are e + 55 tall on a row pitch of e + 65; slot 5 lands in row 1, column 2.
        return CGRectMake((e + 10) * CGFloat(j % 3) + 15, (e + 65) * CGFloat(j / 3) + 10, e, e + 55);
    };
    std::size_t shown = n >= kSeeMoreFrom ? kMostGoods : n;
    for (std::size_t j = 0; j < shown; ++j)
        goodsView_->addSubview(feedGoodsTile(frameAt(j), e, group->dataSource[j], block));
    if (n >= kSeeMoreFrom) {
        auto more = std::make_shared<UIView>(frameAt(shown));
        more->setBackgroundColor(UIColor::clearColor());
        onFeedTap(*more, group->ablum, block);
        auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, e, e + 55));
        picture->setImage(UIImage::imageNamed("查看更多"));
        more->addSubview(picture);
        goodsView_->addSubview(more);
    }
    goodsView_->addSubview(feedBand(CGRectMake(0, H - 10, w, 10)));
}
