/*
 * Builds a banner button and a horizontal scroller once, then refills them from a
 * VLClassificationModel in setCellData. The banner shows the section's banner model and hands it
 * on when tapped. The scroller is emptied and gets up to five goods tiles and, from five goods on,
 * a see-more tile that also hands on the banner.
 */
#include "Catalogue/Home/Feed/VLTitleAndBtnCell.h"

#include <algorithm>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Home/Feed/VLClassificationModel.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Categories/UIView/UIView+Mainpulation.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/scroll/UIScrollView.h"

namespace {
constexpr std::size_t kMostRowGoods = 5;  // from this many on, the row ends in a see-more tile
}

VLTitleAndBtnCell::VLTitleAndBtnCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    CGFloat w = VLScreen::share().width();
    // Tiles are a quarter of the screen wide, so about three and a half fit on screen at once.
    CGFloat T = w / 4;
    topImageView_ = feedPictureButton(CGRectMake(15, 10, w - 30, (w - 30) / 2.26));
    contentView()->addSubview(topImageView_);
    // Placed 10 points below the banner, which is (w - 30) / 2.26 tall from y 10; its height fits
    // a tile of T + 55.
    btnScroller_ = std::make_shared<UIScrollView>(CGRectMake(0, (w - 30) / 2.26 + 20, w, T + 55));
    btnScroller_->setBackgroundColor(UIColor::clearColor());
    btnScroller_->setBounces(false);
    btnScroller_->setShowsHorizontalScrollIndicator(false);
    btnScroller_->setShowsVerticalScrollIndicator(false);
    contentView()->addSubview(btnScroller_);
    contentView()->addSubview(feedBand(CGRectMake(0, btnScroller_->frame().maxY() + 10, w, 15)));
}

void VLTitleAndBtnCell::setCellData(const std::shared_ptr<NSObject>& model, VLFeedTapBlock block) {
    auto section = std::dynamic_pointer_cast<VLClassificationModel>(model);
    if (!section) return;
    CGFloat w = VLScreen::share().width();
    CGFloat T = w / 4;
    showFeedPicture(*topImageView_, section->ablum);
    auto banner = section->ablum;
    addTouchUpInsideEventHandler(*topImageView_, [banner, block](UIButton&) {
        if (block) block(banner);
    });

    // Clears the previous tiles so a reused row does not stack new ones on them.
    removeAllSubviews(*btnScroller_);
    std::size_t n = section->dataSource.size();
    std::size_t shown = std::min(n, kMostRowGoods);
    // Content width covers shown + 1 slots of T + 10, plus 20: with five goods on 375 points, 6 *
    // 103.75 + 20 = 642.5.
    btnScroller_->setContentSize(CGSizeMake(CGFloat(shown + 1) * (T + 10) + 20, 0));
    auto frameAt = [T](std::size_t j) { return CGRectMake(CGFloat(j) * (T + 10) + 15, 0, T, T + 55); };
    for (std::size_t j = 0; j < shown; ++j)
        btnScroller_->addSubview(feedGoodsTile(frameAt(j), T, section->dataSource[j], block));
    // With exactly five goods, all five show and the see-more tile follows in slot 5.
    if (n < kMostRowGoods) return;
    auto more = feedBand(frameAt(shown));
    onFeedTap(*more, banner, block);
    // Centres the 48 by 58.5 image in the T by T + 55 tile.
    auto picture = std::make_shared<UIImageView>(CGRectMake((T - 48) / 2, (T + 55 - 58.5) / 2, 48, 58.5));
    picture->setImage(UIImage::imageNamed("seeMore"));
    more->addSubview(picture);
    btnScroller_->addSubview(more);
}
