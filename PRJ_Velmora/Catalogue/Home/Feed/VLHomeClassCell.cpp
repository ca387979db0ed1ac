/*
 * Builds a grid of icon tiles, four to a row, above a band; setDataClass drops the previous grid
 * first. heightForCount gives the cell height that the grid is sized to. Every icon gets a tap,
 * but only a VLAlbumModel gets a picture and a title.
 */
#include "Catalogue/Home/Feed/VLHomeClassCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

CGFloat VLHomeClassCell::heightForCount(std::size_t count) {
    // Four columns of side s with 20-point edges and 25-point gaps: on 375 points s is 65.
    CGFloat s = (VLScreen::share().width() - 115) / 4;
    if (count < 5) return s + 65;
    // Rows are rounded up: 8 icons on 375 points give (65 + 35) * 2 + 35 = 235. Fewer than five
    // icons give one row of s + 65 = 130.
    return (s + 35) * CGFloat((count + 3) / 4) + 35;
}

void VLHomeClassCell::setDataClass(const std::vector<std::shared_ptr<NSObject>>& icons, VLFeedTapBlock block) {
    CGFloat w = VLScreen::share().width();
    CGFloat s = (w - 115) / 4;
    if (backView_) backView_->removeFromSuperview();
    CGFloat H = heightForCount(icons.size());
    backView_ = std::make_shared<UIView>(CGRectMake(0, 0, w, H));
    backView_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(backView_);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        auto tile = std::make_shared<UIView>(
            CGRectMake((s + 25) * CGFloat(i % 4) + 20, (s + 40) * CGFloat(i / 4) + 15, s, s + 35));
        tile->setBackgroundColor(UIColor::clearColor());
        onFeedTap(*tile, icons[i], block);
        auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, s, s));
        picture->setBackgroundColor(UIColor::clearColor());
        auto album = std::dynamic_pointer_cast<VLAlbumModel>(icons[i]);
        if (album) showFeedPicture(*picture, album);
        tile->addSubview(picture);
        auto name = std::make_shared<UILabel>(CGRectMake(0, s, s, 35));
        name->setText(album ? album->title : "");
        name->setFont(UIFont::systemFontOfSize(13));
        name->setTextColor(UIColor::darkGrayColor());
        name->setTextAlignment(NSTextAlignmentCenter);
        name->setNumberOfLines(2);
        name->setBackgroundColor(UIColor::clearColor());
        tile->addSubview(name);
        backView_->addSubview(tile);
    }
    backView_->addSubview(feedBand(CGRectMake(0, H - 10, w, 10)));
}
