/*
 * Stacks one row per pay mode, each with an icon, caption, mark and a clear full-row button, and
 * keeps the chosen index. Taps and the constructor's first selection both go through pay, which
 * moves the mark and reports the index. The index is the row position: 0 WeChat Pay, 1 Alipay, 2
 * cash on delivery when present.
 */
#include "Orders/ConfirmOrder/VLPayModeCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Orders/Common/VLOrderStyle.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {
// A button's tag is this base plus its row, so pay gets the row back as tag minus kButtonTag; the
// marks are reached through marks_, not their tags.
constexpr int kButtonTag = 7672;
constexpr int kMarkTag = 1826;
}  // namespace

VLPayModeCell::VLPayModeCell(std::string reuseIdentifier, std::string orderType, bool isFromGroupBuy, PayWayBlock block)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)),
      orderNum_(std::move(orderType)),
      isFromGroupBuy_(isFromGroupBuy),
      payWayBlock_(std::move(block)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    items_ = {{"wChar", "微信支付"}, {"ZFB", "支付宝支付"}};
    // Cash on delivery is added only when orderType is not "1" and the cell is not for a group
    // buy.
    if (orderNum_ != "1" && !isFromGroupBuy_) items_.push_back({"cashPay", "货到付款"});
    const CGFloat width = VLScreen::share().width();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const CGFloat top = kRowHeight * static_cast<CGFloat>(i);
        auto icon = std::make_shared<UIImageView>(CGRectMake(30, top + 15, 25, 25));
        icon->setImage(UIImage::imageNamed(items_[i].image));
        contentView()->addSubview(icon);
        auto label = std::make_shared<UILabel>(CGRectMake(30 + 25 + 20, top, 100, kRowHeight));
        label->setText(items_[i].text);
        label->setFont(UIFont::systemFontOfSize(14));
        label->setTextColor(UIColor::darkGrayColor());
        label->setBackgroundColor(UIColor::clearColor());
        contentView()->addSubview(label);
        auto mark = std::make_shared<UIImageView>(CGRectMake(width - 35, top + 20, 15, 15));
        mark->setImage(UIImage::imageNamed("selected_no"));
        mark->setTag(kMarkTag + static_cast<int>(i));
        contentView()->addSubview(mark);
        marks_.push_back(mark);
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(0, top, width, kRowHeight));
        button->setBackgroundColor(UIColor::clearColor());
        button->setTag(kButtonTag + static_cast<int>(i));
        button->setAccessibilityLabel(items_[i].text);
        button->addTarget(this, [this](UIControl& control) { pay(static_cast<UIButton&>(control)); },
                          UIControlEventTouchUpInside);
        contentView()->addSubview(button);
        buttons_.push_back(button);
    }
    // The hairlines sit at 55 and 110 points, whatever the number of rows.
    for (CGFloat y : {kRowHeight, kRowHeight * 2}) {
        auto line = std::make_shared<UIView>(CGRectMake(30, y, width - 30, 0.5));
        line->setBackgroundColor(orderstyle::hairlineGrey());
        contentView()->addSubview(line);
    }
    // The block is therefore called once, with index 0, before the constructor returns.
    pay(*buttons_.front());
}

void VLPayModeCell::pay(UIButton& button) {
    long index = button.tag() - kButtonTag;
    // A tag outside this cell's rows is ignored.
    if (index < 0 || index >= static_cast<long>(marks_.size())) return;
    // btnTag_ starts at the largest long, so the first call always redraws; a repeat tap skips the
    // redraw but still calls the block.
    if (index != btnTag_) {
        for (auto& mark : marks_) mark->setImage(UIImage::imageNamed("selected_no"));
        marks_[static_cast<std::size_t>(index)]->setImage(UIImage::imageNamed("selected"));
    }
    btnTag_ = index;
    if (payWayBlock_) payWayBlock_(index, "");
}
