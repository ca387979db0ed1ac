/*
 * Lays out and fills the top row of a group buy's page from a goods record and a group-buy record.
 * The constructor builds the badges and the progress box and adds them with the shared summary
 * labels, then lays everything out for a 20-high name. setDataShopNew sets the texts, measures the
 * real name height, lays the row out again through placeTop and then moves the bar through
 * showProgress. placeTop stacks every frame below the name, so rowHeight must follow the same
 * sums. Counts and prices arrive as optional text and are parsed as numbers only for the bar.
 */
#include "Promotions/GroupBuyDetail/VLGroupBuyDetilsCell.h"

#include <cmath>
#include <cstdlib>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLGoodsSummaryLabels.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Promotions/GroupBuy/VLGroupListModel.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// The progress box spans the screen less 10 on each side, and its height keeps a fixed ratio to
// that width: on a 375 wide screen it is 355 by about 79.2.
CGFloat boxWidth() { return VLScreen::share().width() - 20; }
CGFloat boxHeight() { return boxWidth() * 0.223; }

// An absent or empty price gives no text at all, not a bare currency sign.
std::string orEmptyPrice(const std::optional<std::string>& price) {
    return price && !price->empty() ? "￥" + *price : std::string();
}

// An absent or empty count reads as 0, so the follower and sales lines always carry a number.
std::string countOrZero(const std::optional<std::string>& count) {
    return count && !count->empty() ? *count : std::string("0");
}

}  // namespace

// Matches placeTop's stack: the box's top is name height + 45 (10 margin, 5 gap, 20 badge row, 10
// gap) and the band ends 40 below the box, so the row is name height + 85 + box height; a 36-high
// name on a 375 wide screen gives 36 + 85 + 79.2 = 200.2.
CGFloat VLGroupBuyDetilsCell::rowHeight(CGFloat nameHeight) { return nameHeight + 75 + boxHeight() + 10; }

VLGroupBuyDetilsCell::VLGroupBuyDetilsCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    CGFloat W = VLScreen::share().width();
    groupNumberLab_ = goodsSummaryLabel(UIFont::systemFontOfSize(12), UIColor::whiteColor(), "0人成团");
    groupNumberLab_->setBackgroundColor(vlAccentColor());
    groupNumberLab_->setTextAlignment(NSTextAlignmentCenter);
    groupNumberLab_->layer()->setCornerRadius(2);
    groupNumberLab_->setClipsToBounds(true);

    // The progress box: a track, its red fill and the percentage knob over them.
    progressBox_ = std::make_shared<UIImageView>(CGRectZero);
    progressBox_->setImage(UIImage::imageNamed("grayBack"));
    progressBox_->layer()->setBorderWidth(1);
    progressBox_->layer()->setBorderColor(vlLineGreyColor());
    progressBox_->setClipsToBounds(true);
    // The track is W - 40 wide at x 10 inside a box W - 20 wide, so 10 of box shows on each side;
    // its height is 7% of its width, 335 by 23.45 on a 375 wide screen.
    CGFloat trackWidth = W - 40, trackHeight = trackWidth * 0.07;
    sliderBackImage_ = std::make_shared<UIImageView>(CGRectMake(10, 20, trackWidth, trackHeight));
    sliderBackImage_->setImage(UIImage::imageNamed("thumb_right"));
    // The fill sits 1 inside the track and starts at full width; showProgress narrows it to the
    // joined fraction.
    groupImageV_ = std::make_shared<UIImageView>(CGRectMake(1, 1, trackWidth - 2, trackHeight - 2));
    groupImageV_->setImage(UIImage::imageNamed("thumb_left"));
    sliderBackImage_->addSubview(groupImageV_);
    groupPercentView_ = UIButton::buttonWithType(UIButtonType::Custom);
    groupPercentView_->setFrame(CGRectMake(0, 0, 30, 30));
    groupPercentView_->layer()->setCornerRadius(15);
    groupPercentView_->setClipsToBounds(true);
    groupPercentView_->setBackgroundImage(UIImage::imageNamed("thumb"), UIControlStateNormal);
    groupPercentView_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    groupPercentView_->titleLabel()->setFont(UIFont::systemFontOfSize(9));
    groupPercentView_->setTitle("0％", UIControlStateNormal);
    // The knob starts at x 25, where showProgress puts it for a zero fraction, centred on the
    // track's middle height.
    groupPercentView_->setCenter(CGPointMake(25, sliderBackImage_->frame().midY()));
    currentNumberLab_ = goodsSummaryLabel(UIFont::boldSystemFontOfSize(12), vlAccentColor(), "已有0人参团");
    currentNumberLab_->setTextAlignment(NSTextAlignmentCenter);
    // The joined count sits 2 below the knob and spans the whole box width, so its centred text is
    // centred in the box.
    currentNumberLab_->setFrame(CGRectMake(0, groupPercentView_->frame().maxY() + 2, boxWidth(), 20));
    progressBox_->addSubview(sliderBackImage_);
    progressBox_->addSubview(groupPercentView_);
    progressBox_->addSubview(currentNumberLab_);

    for (auto view : std::initializer_list<std::shared_ptr<UIView>>{
             labels_.name, labels_.present, labels_.original, labels_.discount, labels_.phone, groupNumberLab_, progressBox_,
             labels_.follow, labels_.freight, labels_.monthlySales, labels_.band})
        contentView()->addSubview(view);
    // A 20-high name gives a first layout before any data arrives; setDataShopNew redoes it with
    // the measured height.
    placeTop(20);
    // The discount label is placed only here, beside the original price, because placeTop never
    // moves it; its width comes from whatever text it holds at this point.
    labels_.discount->setFrame(CGRectMake(labels_.original->frame().maxX() + 20, labels_.present->frame().minY(),
                                        labelTextWidth(labels_.discount, 100) + 3, 20));
}

// Everything hangs from the name, whose height the fill measures.
void VLGroupBuyDetilsCell::placeTop(CGFloat nameHeight) {
    CGFloat W = VLScreen::share().width();
    // The name is W - 30 wide, the same width setDataShopNew measures its height at.
    labels_.name->setFrame(CGRectMake(15, 10, W - 30, nameHeight));
    CGFloat below = 10 + nameHeight;
    // Each price and badge is as wide as its measured text and is chained from the previous one's
    // right edge, so a longer price pushes the badges to the right.
    labels_.present->setFrame(CGRectMake(15, below + 5, labelTextWidth(labels_.present, 150), 20));
    // The original price sits 3 lower than the group price.
    labels_.original->setFrame(CGRectMake(labels_.present->frame().maxX() + 5, below + 8, labelTextWidth(labels_.original, 150), 20));
    labels_.phone->setFrame(CGRectMake(labels_.original->frame().maxX() + 10, below + 5, labelTextWidth(labels_.phone, 100) + 3, 20));
    groupNumberLab_->setFrame(CGRectMake(labels_.phone->frame().maxX() + 10, below + 5, 62, 20));
    progressBox_->setFrame(CGRectMake(10, groupNumberLab_->frame().maxY() + 10, boxWidth(), boxHeight()));
    CGFloat lower = progressBox_->frame().maxY() + 5;
    labels_.follow->setFrame(CGRectMake(10, lower, 100, 20));
    CGFloat freight = labelTextWidth(labels_.freight, 80);
    // Freight is centred on the screen; monthly sales is right-aligned to the name's right edge at
    // W - 15.
    labels_.freight->setFrame(CGRectMake((W - freight) / 2, lower, freight, 15));
    CGFloat sales = labelTextWidth(labels_.monthlySales, 100);
    labels_.monthlySales->setFrame(CGRectMake(labels_.name->frame().maxX() - sales, lower, sales, 15));
    // The 15-high band is the last item, and its bottom is the height rowHeight gives.
    labels_.band->setFrame(CGRectMake(0, labels_.monthlySales->frame().maxY() + 5, W, 15));
}

void VLGroupBuyDetilsCell::setDataShopNew(const std::shared_ptr<VLShopping>& goods,
                                          const std::shared_ptr<VLGroupListModel>& groupBuy) {
    CGFloat W = VLScreen::share().width();
    // With no goods record the name is empty and the follower and sales lines show 0.
    std::string name = goods ? goods->name : std::string();
    labels_.name->setText(name);
    labels_.follow->setText("已有" + countOrZero(goods ? goods->favCount : std::nullopt) + "人关注");
    labels_.present->setText(groupBuy ? orEmptyPrice(groupBuy->groupPrice) : std::string());
    labels_.original->setText(groupBuy ? orEmptyPrice(groupBuy->marketPrice) : std::string());
    // The discount label is hidden on every fill.
    labels_.discount->setHidden(true);
    labels_.monthlySales->setText("月售" + countOrZero(goods ? goods->sellCount : std::nullopt) + "笔");
    // Layout must follow the texts, because placeTop measures the prices and the phone badge; the
    // name is measured with the 15-point font at the label's W - 30 width.
    placeTop(TextMeasure::height(name, UIFont::systemFontOfSize(15), W - 30));
    // Without a group-buy record the prices are cleared, but the badge, the joined count and the
    // bar keep whatever the reused row last showed.
    if (!groupBuy) return;
    // A count the record lacks leaves what the row showed.
    if (groupBuy->needNum) groupNumberLab_->setText(*groupBuy->needNum + "人成团");
    if (groupBuy->joinNum) currentNumberLab_->setText("已有" + *groupBuy->joinNum + "人参团");
    // The bar moves only when both counts are present; strtof reads each text's leading number and
    // gives 0 for text that starts with none, so joined "3" of needed "5" gives 0.6.
    if (groupBuy->needNum && groupBuy->joinNum)
        showProgress(std::strtof(groupBuy->joinNum->c_str(), nullptr), std::strtof(groupBuy->needNum->c_str(), nullptr));
}

void VLGroupBuyDetilsCell::showProgress(float joined, float needed) {
    float f = joined / needed;
    // No group size (0 needed) gives no fraction; the bar stays as it was.
    if (!std::isfinite(f)) return;
    CGRect track = sliderBackImage_->frame();
    // The fill grows from the track's left edge to the fraction of its width: 0.6 of a 335 track
    // is 201 wide.
    groupImageV_->setFrame(CGRectMake(1, 1, f * track.size.width, track.size.height - 2));
    CGPoint centre = groupPercentView_->center();
    // The knob keeps x 25 with nobody joined, rides 18 right of the fill's end in between (201 +
    // 18 = 219 for 0.6) and stops 5 short of the track's width at full; a fraction outside 0 to 1
    // leaves its x where it was.
    if (f == 0) centre.x = 25;
    else if (f > 0 && f < 1) centre.x = f * track.size.width + 18;
    else if (f == 1) centre.x = track.size.width - 5;
    centre.y = track.midY();
    groupPercentView_->setCenter(centre);
    float percent = f * 100;
    // A fraction under 1% shows 1%, so a group with any joiner never reads 0%, and anything over
    // 100% shows 100%; int() then truncates, so 2 of 3 shows 66%.
    if (percent > 0 && percent < 1) percent = 1;
    if (percent > 100) percent = 100;
    groupPercentView_->setTitle(std::to_string(int(percent)) + "％", UIControlStateNormal);
}
