#include "Orders/Order/VLMyAllOrderCell.h"

#include <algorithm>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLProduct.h"
#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIFont.h"

namespace {

std::shared_ptr<UILabel> makeLabel(CGRect frame, std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

VLMyAllOrderCell::VLMyAllOrderCell(const std::string& reuseIdentifier, const std::string&)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    const CGFloat width = VLScreen::share().width();
    auto separator = std::make_shared<UIView>(CGRectMake(0, 0, width, 0.5));
    separator->setBackgroundColor(orderstyle::lineGrey());
    contentView()->addSubview(separator);

    picture_ = std::make_shared<UIImageView>(CGRectMake(15, 10, 80, 80));
    picture_->setBackgroundColor(UIColor::clearColor());
    picture_->layer()->setBorderWidth(1);
    picture_->layer()->setBorderColor(orderstyle::lineGrey());
    contentView()->addSubview(picture_);

    const CGFloat textLeft = 15 + 80 + 10;
    nameLabel_ = makeLabel(CGRectMake(textLeft, 10, width - textLeft - 10, 40), UIFont::systemFontOfSize(14),
                           orderstyle::buttonText());
    nameLabel_->setNumberOfLines(2);
    contentView()->addSubview(nameLabel_);
    colorLabel_ = makeLabel(CGRectMake(textLeft, 50, width - textLeft - 20, 20), UIFont::systemFontOfSize(14),
                            UIColor::lightGrayColor());
    contentView()->addSubview(colorLabel_);
    priceLabel_ = makeLabel(CGRectMake(textLeft, 70, 0, 30), UIFont::boldSystemFontOfSize(16), orderstyle::red());
    contentView()->addSubview(priceLabel_);
    oldPriceLabel_ = std::make_shared<UICustomLineLabel>(CGRectMake(textLeft + 3, 70, 180, 30));
    oldPriceLabel_->setFont(UIFont::systemFontOfSize(12));
    oldPriceLabel_->setTextColor(UIColor::lightGrayColor());
    oldPriceLabel_->setBackgroundColor(UIColor::clearColor());
    oldPriceLabel_->setLineType(2);  // struck through the middle
    contentView()->addSubview(oldPriceLabel_);
    countLabel_ = makeLabel(CGRectMake(width - 15 - 60, 80, 60, 20), UIFont::systemFontOfSize(14),
                            UIColor::darkGrayColor());
    countLabel_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(countLabel_);
}

void VLMyAllOrderCell::setProduct(const std::shared_ptr<VLProduct>& product, const std::shared_ptr<VLOrderObj>&) {
    if (!product) return;
    countLabel_->setText("x" + std::to_string(product->num));
    const auto& goods = product->goods;
    setRemoteImage(*picture_, goods ? goods->urlImage : std::nullopt);
    const auto& color = product->color;
    colorLabel_->setText("颜色分类: " + (color ? color->color_Nm.value_or("") : "") + " " +
                         (color ? color->style_Nm.value_or("") : ""));
    nameLabel_->setText(goods ? goods->name : "");

    // The price as wide as its text (within 100 points), the old price just after it.
    const std::string price = "￥" + (goods ? goods->present : "");
    NSTextAttributes attributes;
    attributes.font = UIFont::boldSystemFontOfSize(16);
    const CGFloat priceWidth = std::min<CGFloat>(
        100, boundingRectWithSize(price, CGSizeMake(100, 30), NSStringDrawingUsesLineFragmentOrigin, attributes).size.width);
    auto frame = priceLabel_->frame();
    frame.size.width = priceWidth;
    priceLabel_->setFrame(frame);
    priceLabel_->setText(price);
    oldPriceLabel_->setFrame(CGRectMake(frame.origin.x + priceWidth + 3, frame.origin.y, 180, 30));
    oldPriceLabel_->setText("￥" + (goods ? goods->original : ""));
}
