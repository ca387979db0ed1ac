/*
 * Builds the goods page's offers cell: four rows, each a coloured tag with a description (coupon,
 * gift, points, postage), plus an arrow on the coupon row and a grey band at the bottom. The
 * constructor creates every row with placeholder texts and lays them out as created.
 * setDataDiscount writes the points and postage texts, hides the rows that do not apply and lays
 * the rest out again. layoutSubviews keeps the band at the content's bottom. The four tables below
 * are indexed by row.
 */
#include "Catalogue/GoodsDetail/VLDiscountCell.h"

#include <algorithm>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/VLCatalogueColors.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

constexpr CGFloat kDiscountRowHeight = 25;
// Row n starts at y 5 + 30n, so the fourth row starts at 95.
constexpr CGFloat kLine = 30;  // a row and the 5 points under it
// How far the postage description stays from the right edge: one row as made, and once a
// fill has given it the postage's own height.
constexpr CGFloat kCreatedPostageInset = 10;
constexpr CGFloat kFilledPostageInset = 5;
const char* const kTags[] = {"领券", "赠品", "积分", "运费"};
const char* const kStartTexts[] = {"点击领取优惠券", "赠送亮白防晒套装", "购买此商品可得0积分", "全场包邮"};
// Caps the measured description width for each row; placeRow replaces the postage row's width with
// the space left to the right edge.
const CGFloat kMaxDescriptionWidth[] = {150, 150, 180, 180};

std::shared_ptr<UILabel> makeDiscountLabel(const std::string& text) {
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(14));
    label->setText(text);
    label->layer()->setCornerRadius(4);
    label->setClipsToBounds(true);
    return label;
}

}  // namespace

VLDiscountCell::VLDiscountCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    auto font = UIFont::systemFontOfSize(14);
    for (int row = 0; row < RowCount; ++row) {
        auto tag = makeDiscountLabel(kTags[row]);
        tag->setBackgroundColor(vlAccentColor());
        tag->setTextColor(UIColor::whiteColor());
        tag->setTextAlignment(NSTextAlignmentCenter);
        // The tag is its measured text width, capped at 70, plus 10 of padding, and always starts
        // at x 15; placeRow sets its y later.
        tag->setFrame(CGRectMake(15, 0, std::min<CGFloat>(TextMeasure::width(kTags[row], font, 0), 70) + 10, kDiscountRowHeight));
        auto description = makeDiscountLabel(kStartTexts[row]);
        description->setBackgroundColor(UIColor::clearColor());
        description->setTextColor(UIColor::darkGrayColor());
        tags_[row] = tag;
        descriptions_[row] = description;
        contentView()->addSubview(tag);
        contentView()->addSubview(description);
    }
    tags_[Points]->setTag(7823);
    descriptions_[Points]->setTag(1862);
    tags_[Postage]->setTag(7824);
    descriptions_[Postage]->setTag(1863);
    // Only the postage description may wrap, onto two lines.
    descriptions_[Postage]->setNumberOfLines(2);
    arrow_ = std::make_shared<UIImageView>(CGRectZero);
    arrow_->setImage(UIImage::imageNamed("enter"));
    contentView()->addSubview(arrow_);
    band_ = std::make_shared<UIView>();
    band_->setBackgroundColor(vlPageGreyColor());
    contentView()->addSubview(band_);
    placeAsCreated();
}

// Every row shows, one under the other, each description one row high.
void VLDiscountCell::placeAsCreated() {
    for (int row = 0; row < RowCount; ++row)
        placeRow(Row(row), 5 + kLine * row, kDiscountRowHeight, kCreatedPostageInset);
}

void VLDiscountCell::placeRow(Row row, CGFloat y, CGFloat descriptionHeight, CGFloat postageInset) {
    CGFloat W = VLScreen::share().width();
    auto tagFrame = tags_[row]->frame();
    tagFrame.origin.y = y;
    tags_[row]->setFrame(tagFrame);
    // The description starts 10 after the tag's right edge; if the tag ends at 53, the description
    // starts at 63.
    CGFloat x = tagFrame.maxX() + 10;
    auto font = descriptions_[row]->font();
    // The width is measured from the label's current text, so placing a row after setText fits it
    // to the new text.
    CGFloat width = std::min(TextMeasure::width(descriptions_[row]->text(), font, 0), kMaxDescriptionWidth[row]);
    // The postage row instead reaches the right edge less the inset; with W 375 and x 63, that is
    // 302 as created and 307 once filled.
    if (row == Postage) width = W - x - postageInset;
    descriptions_[row]->setFrame(CGRectMake(x, y, width, descriptionHeight));
    // The 22-point arrow sits 10 from the right edge and is centred in a 25-high row, 1.5 below
    // the row's top.
    if (row == Coupon) arrow_->setFrame(CGRectMake(W - 22 - 10, y + (kDiscountRowHeight - 22) / 2, 22, 22));
}

void VLDiscountCell::setDataDiscount(const std::shared_ptr<VLShopping>& goods) {
    // A null goods leaves the cell exactly as it was.
    if (!goods) return;
    descriptions_[Points]->setText("购买此商品可得" + goods->points.value_or("") + "积分");
    descriptions_[Postage]->setText(goods->postage.value_or(""));
    bool ticket = goods->haveTicket, gift = goods->havegift;
    // The points row shows only with both a coupon and a gift, and the postage row always shows.
    bool shown[RowCount] = {ticket, gift, ticket && gift, true};
    for (int row = 0; row < RowCount; ++row) {
        tags_[row]->setHidden(!shown[row]);
        descriptions_[row]->setHidden(!shown[row]);
    }
    arrow_->setHidden(!ticket);
    // With both coupons and a gift the block keeps the shape it was made in; otherwise the
    // rows that apply close up and the postage takes the height of its lines.
    if (ticket && gift) {
        placeAsCreated();
        return;
    }
    // Visible rows close up from the top. With only a coupon, the coupon row goes at 5 and postage
    // at 35, with a height of postageHeight + 8.
    int line = 0;
    for (int row = 0; row < RowCount; ++row)
        if (shown[row])
            placeRow(Row(row), 5 + kLine * line++, row == Postage ? goods->postageHeight + 8 : kDiscountRowHeight,
                     kFilledPostageInset);
}

void VLDiscountCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    auto bounds = contentView()->bounds();
    // The band is 10 high and the screen's full width; it is placed again on every layout, so it
    // follows the cell's height.
    band_->setFrame(CGRectMake(0, bounds.size.height - 10, VLScreen::share().width(), 10));
}
