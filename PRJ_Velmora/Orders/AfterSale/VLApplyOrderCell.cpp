/*
 * Builds a fixed layout for one order line once, in the constructor: a picture, a two-line name,
 * the option text, the current price, a struck-out old price and two bordered buttons along the
 * bottom edge. setProduct fills the texts and the picture from a product. It shows the review
 * button only when the line's colour entry allows a review. clickApplyOrderBlock stores the
 * closures the two buttons call, and the board calls both for each row it hands out.
 */
#include "Orders/AfterSale/VLApplyOrderCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Common/VLOrderLabel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLGoodsLineViews.h"
#include "Orders/Order/VLProduct.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

namespace {

// Must match the board's row height. The buttons sit 5 points above this bottom edge and the
// hairline lies on it.
constexpr CGFloat kApplyCellRowHeight = 145;

// The shared look of both buttons: a clear fill, a black 14-point title, a half-point grey border
// and 3-point corners.
std::shared_ptr<UIButton> lineButton(const std::string& title, CGRect frame) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(UIColor::clearColor());
    button->setTitle(title);
    button->setTitleColor(UIColor::blackColor());
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    button->layer()->setBorderWidth(0.5);
    button->layer()->setBorderColor(orderstyle::hairlineGrey());
    button->layer()->setCornerRadius(3);
    return button;
}

}  // namespace

VLApplyOrderCell::VLApplyOrderCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    const CGFloat width = VLScreen::share().width();
    goodsline::addTopSeparator(*contentView());
    listImage_ = goodsline::addPicture(*contentView(), CGRectMake(15, 10, 80, 80));

    // The text column starts to the right of the 80-point picture, at 15 margin + 80 + 10 gap =
    // 105. On a 375-wide screen it is 375 − 105 − 10 = 260 wide.
    const CGFloat left = 15 + 80 + 10;
    const CGFloat textWidth = width - left - 10;
    title_ = orderstyle::label(CGRectMake(left, 10, textWidth, 40), "", UIFont::systemFontOfSize(14),
                               orderstyle::buttonText());
    title_->setNumberOfLines(2);
    contentView()->addSubview(title_);
    subscript_ = orderstyle::label(CGRectMake(left, 50, textWidth, 20), "", UIFont::systemFontOfSize(14),
                                   UIColor::lightGrayColor());
    contentView()->addSubview(subscript_);
    price_ =
        orderstyle::label(CGRectMake(left, 70, textWidth, 20), "", UIFont::boldSystemFontOfSize(16), orderstyle::red());
    contentView()->addSubview(price_);
    oraganPrice_ = goodsline::addOldPrice(*contentView(), CGRectMake(left, 90, textWidth, 15));

    // The apply button sits at the bottom right, at x = width − 80 and y = 145 − 35 = 110. The
    // review button sits 80 points further left, for example at x = 215 on a 375-wide screen.
    applyButton_ = lineButton("申请售后", CGRectMake(width - 5 - 75, kApplyCellRowHeight - 5 - 30, 75, 30));
    // A tap runs whatever closure clickApplyOrderBlock stored last. Before any closure is stored,
    // a tap does nothing.
    addTouchUpInsideEventHandler(*applyButton_, [this](UIButton&) {
        if (applyBlock_) applyBlock_();
    });
    contentView()->addSubview(applyButton_);
    evaluateButton_ = lineButton("晒单评价", CGRectMake(width - 5 - 75 - 5 - 75, kApplyCellRowHeight - 5 - 30, 75, 30));
    // setProduct finds this button again through the tag.
    evaluateButton_->setTag(kEvaluateButtonTag);
    addTouchUpInsideEventHandler(*evaluateButton_, [this](UIButton&) {
        if (evaluateBlock_) evaluateBlock_();
    });
    contentView()->addSubview(evaluateButton_);

    auto bottomLine = std::make_shared<UIView>(CGRectMake(0, kApplyCellRowHeight - 0.5, width, 0.5));
    bottomLine->setBackgroundColor(orderstyle::hairlineGrey());
    contentView()->addSubview(bottomLine);
}

void VLApplyOrderCell::setProduct(const std::shared_ptr<VLProduct>& product) {
    // A null product returns at once and leaves the cell showing what it had before.
    if (!product) return;
    const auto& goods = product->goods;
    const auto& color = product->color;
    // The review button is hidden unless the colour entry exists and has canReview. The apply
    // button is never hidden here.
    if (auto evaluate = contentView()->viewWithTag(kEvaluateButtonTag)) evaluate->setHidden(!(color && color->canReview));
    // Missing goods fall back to no image and empty texts, so a reused cell does not keep the
    // previous row's values. In that case the prices show the "￥" sign alone.
    setRemoteImage(*listImage_, goods ? goods->urlImage : std::nullopt);
    subscript_->setText(goodsline::optionText(*product));
    title_->setText(goods ? goods->name : "");
    price_->setText("￥" + (goods ? goods->present : ""));
    oraganPrice_->setText("￥" + (goods ? goods->original : ""));
}

void VLApplyOrderCell::clickApplyOrderBlock(std::function<void()> applyBlock, std::function<void()> evaluateBlock) {
    // Both closures are replaced. The buttons call through these members, so the new closures take
    // effect at once.
    applyBlock_ = std::move(applyBlock);
    evaluateBlock_ = std::move(evaluateBlock);
}
