/*
 * Builds a fixed 100-point goods row and fills it for each item. The constructor places the
 * separator, the picture and the labels, with both price labels zero wide. setDataShopping sets
 * the picture, caps the name at two lines' height and sizes the two price labels to their text,
 * placing the original price right after the current one.
 */
#include "AppCore/My/VLCollectionCell.h"

#include <algorithm>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/VLCatalogueColors.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

constexpr CGFloat kPictureX = 15, kPictureSide = 80, kGap = 10;
// The text column starts at 15 + 80 + 10 = 105.
constexpr CGFloat kTextX = kPictureX + kPictureSide + kGap;
constexpr CGFloat kPriceHeight = 30;
constexpr CGFloat kLongestPrice = 80;

}  // namespace

VLCollectionCell::VLCollectionCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const CGFloat width = VLScreen::share().width();
    setSelectionStyle(UITableViewCellSelectionStyle::None);

    // The separator sits in the row's last point, at y = 99.
    auto line = std::make_shared<UIView>(CGRectMake(0, kRowHeight - 1, width, 0.5));
    line->setBackgroundColor(vlLineGreyColor());
    contentView()->addSubview(line);

    listImage_ = std::make_shared<UIImageView>(CGRectMake(kPictureX, 10, kPictureSide, kPictureSide));
    listImage_->setBackgroundColor(vlLineGreyColor());
    listImage_->layer()->setBorderColor(vlLineGreyColor());
    listImage_->layer()->setBorderWidth(1);
    contentView()->addSubview(listImage_);

    title_ = std::make_shared<UILabel>(CGRectMake(kTextX, 10, width - kTextX - kGap, 40));
    title_->setFont(UIFont::systemFontOfSize(14));
    title_->setTextColor(UIColor::colorWithRed(80 / 255.0, 80 / 255.0, 80 / 255.0, 1));
    title_->setBackgroundColor(UIColor::clearColor());
    title_->setNumberOfLines(2);
    contentView()->addSubview(title_);

    // Bottom-aligned with a 10-point margin: y = 100 - 10 - 30 = 60; its width is set for each
    // item.
    price_ = std::make_shared<UILabel>(CGRectMake(kTextX, kRowHeight - kGap - kPriceHeight, 0, kPriceHeight));
    price_->setFont(UIFont::boldSystemFontOfSize(15));
    price_->setTextColor(UIColor::redColor());
    price_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(price_);

    oraganPrice_ = std::make_shared<UICustomLineLabel>(CGRectMake(kTextX, price_->frame().origin.y, 0, kPriceHeight));
    oraganPrice_->setFont(UIFont::systemFontOfSize(12));
    oraganPrice_->setTextColor(UIColor::lightGrayColor());
    oraganPrice_->setBackgroundColor(UIColor::clearColor());
    oraganPrice_->setLineType(UICustomLineLabel::LineTypeMiddle);
    contentView()->addSubview(oraganPrice_);
}

void VLCollectionCell::setDataShopping(const VLShopping& goods) {
    setRemoteImage(*listImage_, goods.urlImage);

    CGRect titleFrame = title_->frame();
    title_->setText(goods.name);
    // The height is measured within the label's fixed width and capped at 40, so a long name stays
    // within two lines.
    titleFrame.size.height = std::min<CGFloat>(40, TextMeasure::height(goods.name, title_->font(), titleFrame.size.width));
    title_->setFrame(titleFrame);

    const std::string present = "￥" + goods.present;
    price_->setText(present);
    // Frames are read back from the labels on every call, so a reused cell resizes to the new
    // prices.
    CGRect priceFrame = price_->frame();
    priceFrame.size.width = TextMeasure::width(present, price_->font(), kLongestPrice);
    price_->setFrame(priceFrame);

    const std::string original = "￥" + goods.original;
    oraganPrice_->setText(original);
    CGRect originalFrame = oraganPrice_->frame();
    // Placed 3 points after the current price: a price at 105 with width 50 puts the original at
    // 158.
    originalFrame.origin.x = priceFrame.origin.x + priceFrame.size.width + 3;
    originalFrame.size.width = TextMeasure::width(original, oraganPrice_->font(), kLongestPrice);
    oraganPrice_->setFrame(originalFrame);
}
