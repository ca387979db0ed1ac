/*
 * Footer cell of an order. It adds up the goods count and total from the order's lines, shows that
 * total less the coupon, and styles one state button by the order's state beside a fixed
 * customer-service button. Both buttons call report, which passes the touched title and the goods
 * total to the block set through initMyAllOrderButtonBlock. A touch before that block is set does
 * nothing. setDataResult has to run on each reuse, because it resets the totals and each part of
 * the look that varies.
 */
#include "Orders/OrderList/VLResultCell.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AppCore/Base/VLAmount.h"
#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Common/VLOrderLabel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLOrderObj.h"
#include "Orders/Order/VLProduct.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Shared base look for both footer buttons: clear, with corners rounded to 3 and a 14-point title.
std::shared_ptr<UIButton> makeButton(CGRect frame) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(UIColor::clearColor());
    button->layer()->setCornerRadius(3);
    button->layer()->setMasksToBounds(true);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    return button;
}

std::string resultTwoDecimals(double value) {
    char text[64];
    // Example: 19.0 gives "19.00".
    std::snprintf(text, sizeof text, "%.2f", std::isfinite(value) ? value : 0.0);  // a sum past the range is no amount
    return text;
}

}  // namespace

VLResultCell::VLResultCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    const CGFloat width = VLScreen::share().width();
    auto separator = std::make_shared<UIView>(CGRectMake(0, 0, width, 0.5));
    separator->setBackgroundColor(orderstyle::hairlineGrey());
    contentView()->addSubview(separator);

    countLabel_ = orderstyle::label(CGRectMake(10, 15, 150, 20), "共0件商品", UIFont::systemFontOfSize(14),
                                    UIColor::lightGrayColor());
    contentView()->addSubview(countLabel_);
    const std::string caption = "合计:";
    // The caption is measured so that the amount label can start right after it.
    const CGFloat captionWidth = sizeWithFont(caption, UIFont::systemFontOfSize(12)).width;
    totalCaption_ = orderstyle::label(CGRectMake(10, 35, captionWidth, 20), caption, UIFont::systemFontOfSize(12),
                                      UIColor::lightGrayColor());
    contentView()->addSubview(totalCaption_);
    // Ends at width - 185, 5 points before the state button at width - 180, so the amount never
    // runs under it; long amounts shrink to fit.
    amountLabel_ = std::make_shared<UILabel>(CGRectMake(10 + captionWidth, 35, width - 195 - captionWidth, 20));
    amountLabel_->setText("￥0.00");  // in the label's own font size
    amountLabel_->setTextColor(orderstyle::red());
    amountLabel_->setBackgroundColor(UIColor::clearColor());
    amountLabel_->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(amountLabel_);

    // The state button spans width - 180 to width - 100 and the service button spans width - 90 to
    // width - 10, 10 points apart.
    stateButton_ = makeButton(CGRectMake(width - 100 - 80, 17.5, 80, 35));
    stateButton_->addTarget(stateButton_.get(), [this](UIControl&) {
        // Reports the title the button shows at the time of the touch, so the receiver can tell
        // "待付款" from "查询物流".
        report(false, stateButton_->titleForState(UIControlStateNormal));
    }, UIControlEventTouchUpInside);
    contentView()->addSubview(stateButton_);

    serviceButton_ = makeButton(CGRectMake(width - 10 - 80, 17.5, 80, 35));
    serviceButton_->layer()->setBorderWidth(0.5);
    serviceButton_->layer()->setBorderColor(orderstyle::hairlineGrey());
    serviceButton_->setTitle("在线客服");
    serviceButton_->setTitleColor(UIColor::darkGrayColor());
    serviceButton_->setImage(UIImage::imageNamed("kefu"));
    // 5 points between the picture and the title.
    serviceButton_->setImageEdgeInsets(UIEdgeInsetsMake(0, -2.5, 0, 2.5));
    serviceButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 2.5, 0, -2.5));
    serviceButton_->addTarget(serviceButton_.get(), [this](UIControl&) { report(true, "在线客服"); },
                              UIControlEventTouchUpInside);
    contentView()->addSubview(serviceButton_);
}

void VLResultCell::report(bool service, const std::string& title) {
    // The block receives the goods total before the coupon, not the amount the label shows.
    if (orderBlock_) orderBlock_(service, title, goodsTotal_);
}

void VLResultCell::setDataResult(const std::shared_ptr<VLOrderObj>& order) {
    goodsTotal_ = 0;
    goodsCount_ = 0;
    // A null order zeroes the totals but leaves the labels and the button as the previous order
    // set them.
    if (!order) return;
    for (const auto& line : order->products) {
        // A null line is skipped; a line without goods still adds its count, priced at 0.
        if (!line) continue;
        const double price = line->goods ? amountOf(line->goods->present) : 0;
        // Example: 2 at 10.5 and 1 at 3 give a total of 24 and a count of 3; a ticket fee of 5
        // then shows "￥19.00".
        goodsTotal_ += price * static_cast<double>(line->num);
        goodsCount_ = addCounts(goodsCount_, line->num);
    }

    // A reused row may have shown another state's look.
    stateButton_->layer()->setBorderWidth(0);
    // An order awaiting payment takes this branch whatever issend says. Any other order that is
    // not invalid and has been sent gets the bordered logistics look.
    if (order->orderState == VLOrderStateAwaitingPayment) {
        stateButton_->setHidden(false);
        stateButton_->setBackgroundColor(orderstyle::red());
        stateButton_->setTitle("待付款");
        stateButton_->setTitleColor(UIColor::whiteColor());
    } else if (order->orderState != VLOrderStateInvalid && order->issend != 0) {
        stateButton_->setHidden(false);
        stateButton_->setBackgroundColor(UIColor::clearColor());
        stateButton_->layer()->setBorderWidth(0.5);
        stateButton_->layer()->setBorderColor(orderstyle::hairlineGrey());
        stateButton_->setTitle("查询物流");
        stateButton_->setTitleColor(UIColor::blackColor());
    } else {
        stateButton_->setHidden(true);
    }

    countLabel_->setText("共" + std::to_string(goodsCount_) + "件商品");
    // Resets the width to 150 whatever frame an earlier use left.
    auto frame = countLabel_->frame();
    frame.size.width = 150;
    countLabel_->setFrame(frame);
    // The coupon comes off; freight is not shown here.
    amountLabel_->setText("￥" + resultTwoDecimals(goodsTotal_ - amountOf(order->ticketFee)));
}
