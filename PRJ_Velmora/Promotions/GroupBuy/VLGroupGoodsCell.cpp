/*
 * Builds and fills one goods row of the group-buy list from a VLGroupListModel. The constructor
 * lays out fixed frames from the screen width. Both the outer groupBtn_ and the inner
 * groupStatusBtn_ forward touches to groupBuyBlock. setCellDataWithModel sets the picture, name,
 * prices and group size, then styles the status button for TStatus 0 or for the active states.
 * Each branch sets every styled property, so a reused cell never keeps the other state's look.
 */
#include "Promotions/GroupBuy/VLGroupGoodsCell.h"

#include <algorithm>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Promotions/GroupBuy/VLGroupListModel.h"
#include "foundation/UnicodeText.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// This is the same grey as the opening line's text in the time cell.
std::shared_ptr<UIColor> textGrey() { return UIColor::colorWithRed(92 / 255.0, 92 / 255.0, 93 / 255.0, 1); }

// The group price in bold first, then the market price with its own sign, grey and struck through.
std::shared_ptr<NSAttributedString> priceText(const std::optional<std::string>& group,
                                              const std::optional<std::string>& market) {
    // The layout is "¥G ¥M". Index 0 is the group sign, indexes 1 to G are the group price, then a
    // space, then the market sign at G + 2.
    auto text = std::make_shared<NSMutableAttributedString>("¥" + group.value_or("") + " ¥" + market.value_or(""));
    // Without a group price, no ranges can be placed, so the text stays unstyled, even when a
    // market price exists.
    if (!group) return text;
    const auto groupLength = utf16Length(*group);
    NSTextAttributes bold;
    bold.font = UIFont::boldSystemFontOfSize(18);
    text->addAttributes(bold, NSMakeRange(1, groupLength));
    if (market) {
        NSTextAttributes struck;
        struck.foregroundColor = vlLineGreyColor();
        struck.strikethroughStyle = NSUnderlineStyleSingle;
        // Worked example: group "99" and market "199" give "¥99 ¥199". The bold range (1, 2)
        // covers "99", and the struck range (4, 4) covers "¥199", sign included. Lengths are in
        // UTF-16 units to match the attributed string's indexing.
        text->addAttributes(struck, NSMakeRange(groupLength + 2, utf16Length(*market) + 1));
    }
    return text;
}

}  // namespace

VLGroupGoodsCell::VLGroupGoodsCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    const CGFloat W = VLScreen::share().width();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();

    goodsPic_ = std::make_shared<UIImageView>(CGRectMake(15, 10, 100, 100));
    // The grey background shows until the remote image arrives, and whenever there is none.
    goodsPic_->setBackgroundColor(vlLineGreyColor());
    content->addSubview(goodsPic_);

    goodsTitle_ = std::make_shared<UILabel>(CGRectMake(130, 10, W - 145, 45));
    goodsTitle_->setFont(UIFont::systemFontOfSize(14));
    goodsTitle_->setTextColor(textGrey());
    goodsTitle_->setNumberOfLines(0);
    content->addSubview(goodsTitle_);

    goodsPrice_ = std::make_shared<UILabel>(CGRectMake(130, 55, 100, 30));
    goodsPrice_->setFont(UIFont::systemFontOfSize(13));
    goodsPrice_->setTextColor(vlAccentColor());
    content->addSubview(goodsPrice_);

    groupLab_ = std::make_shared<UILabel>(CGRectMake(130, 85, 75, 20));
    groupLab_->setFont(UIFont::systemFontOfSize(12));
    groupLab_->setTextColor(vlAccentColor());
    groupLab_->setTextAlignment(NSTextAlignmentCenter);
    groupLab_->layer()->setBorderColor(vlAccentColor());
    groupLab_->layer()->setBorderWidth(1);
    groupLab_->layer()->setCornerRadius(5);
    content->addSubview(groupLab_);

    // One handler serves both buttons. A cell with no groupBuyBlock ignores taps.
    auto tapped = [this](UIControl&) {
        if (groupBuyBlock) groupBuyBlock();
    };
    groupBtn_ = std::make_shared<UIButton>(CGRectMake(W - 95, 65, 80, 40));
    groupBtn_->layer()->setBorderColor(UIColor::clearColor());
    groupBtn_->layer()->setBorderWidth(1);
    groupBtn_->layer()->setCornerRadius(6);
    groupBtn_->layer()->setMasksToBounds(true);
    groupBtn_->addTarget(this, tapped, UIControlEventTouchUpInside);
    content->addSubview(groupBtn_);

    // The number strip fills the top 20 points of the 40-point groupBtn_, and the status button
    // fills the bottom 20.
    groupNumber_ = std::make_shared<UILabel>(CGRectMake(0, 0, 80, 20));
    groupNumber_->setFont(UIFont::systemFontOfSize(11));
    groupNumber_->setTextColor(UIColor::whiteColor());
    groupNumber_->setBackgroundColor(UIColor::blackColor());
    groupNumber_->setTextAlignment(NSTextAlignmentCenter);
    groupBtn_->addSubview(groupNumber_);

    groupStatusBtn_ = std::make_shared<UIButton>(CGRectMake(0, 20, 80, 20));
    groupStatusBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    groupStatusBtn_->addTarget(this, tapped, UIControlEventTouchUpInside);
    groupBtn_->addSubview(groupStatusBtn_);

    auto line = std::make_shared<UIView>(CGRectMake(0, 119.5, W, 0.5));
    line->setBackgroundColor(vlLineGreyColor());
    content->addSubview(line);
}

void VLGroupGoodsCell::setCellDataWithModel(const std::shared_ptr<VLGroupListModel>& model) {
    if (!model) return;
    setRemoteImage(*goodsPic_, model->imgUrl);

    const auto name = model->goodsName.value_or("");
    goodsTitle_->setText(name);
    CGRect titleFrame = goodsTitle_->frame();
    // The label shrinks to its measured text, capped at the constructor's 45. A one-line name then
    // sits at the top of the row instead of being centred in 45 points. Because the frame is
    // re-derived on every fill, a reused cell never keeps an earlier name's height.
    titleFrame.size.height = std::min<CGFloat>(45, TextMeasure::height(name, goodsTitle_->font(), titleFrame.size.width));
    goodsTitle_->setFrame(titleFrame);

    goodsPrice_->setAttributedText(priceText(model->groupPrice, model->marketPrice));
    groupLab_->setText(model->needNum.value_or("") + "人成团");

    // The waiting state clears the hand image and both insets. A cell reused from an active row
    // would otherwise keep them.
    if (model->TStatus == 0) {
        groupNumber_->setText("暂未开启");
        groupStatusBtn_->setTitle("敬请期待");
        groupStatusBtn_->setImage(nullptr);
        groupStatusBtn_->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 0));
        groupStatusBtn_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 0));
        groupStatusBtn_->setTitleColor(vlAccentColor());
        groupStatusBtn_->setBackgroundColor(vlLineGreyColor());
        return;
    }
    // TStatus 1 shows the join count. Every other non-zero status is treated as formed.
    groupNumber_->setText(model->TStatus == 1 ? "已有" + model->joinNum.value_or("") + "人参团" : "组团成功");
    groupStatusBtn_->setTitle(model->TStatus == 1 ? "助力参团" : "马上抢");
    groupStatusBtn_->setImage(UIImage::imageNamed("group_hand"));
    // The opposite insets pull the hand image and the title apart by a few points.
    groupStatusBtn_->setImageEdgeInsets(UIEdgeInsetsMake(0, -5, 0, 0));
    groupStatusBtn_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 0, 0, -5));
    groupStatusBtn_->setTitleColor(UIColor::whiteColor());
    groupStatusBtn_->setBackgroundColor(vlAccentColor());
}
