/*
 * The constructor lays out the picture, labels and struck-through old price at fixed positions
 * from the screen width. setProduct fills them from a line and resizes the price label to its
 * text, so the old price always follows right after it.
 */
#include "Orders/Order/VLMyAllOrderCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Common/VLOrderLabel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLGoodsLineViews.h"
#include "Orders/Order/VLProduct.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

VLMyAllOrderCell::VLMyAllOrderCell(const std::string& reuseIdentifier, const std::string&)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    const CGFloat width = VLScreen::share().width();
    goodsline::addTopSeparator(*contentView());
    picture_ = goodsline::addPicture(*contentView(), CGRectMake(15, 10, 80, 80));

    // The text column starts 10 points right of the 80-point picture at x 15, so at 105.
    const CGFloat textLeft = 15 + 80 + 10;
    nameLabel_ = orderstyle::label(CGRectMake(textLeft, 10, width - textLeft - 10, 40), "",
                                   UIFont::systemFontOfSize(14), orderstyle::buttonText());
    nameLabel_->setNumberOfLines(2);
    contentView()->addSubview(nameLabel_);
    colorLabel_ = orderstyle::label(CGRectMake(textLeft, 50, width - textLeft - 20, 20), "",
                                    UIFont::systemFontOfSize(14), UIColor::lightGrayColor());
    contentView()->addSubview(colorLabel_);
    // Made zero wide; setProduct sets its width each time it fills the cell.
    priceLabel_ =
        orderstyle::label(CGRectMake(textLeft, 70, 0, 30), "", UIFont::boldSystemFontOfSize(16), orderstyle::red());
    contentView()->addSubview(priceLabel_);
    oldPriceLabel_ = goodsline::addOldPrice(*contentView(), CGRectMake(textLeft + 3, 70, 180, 30));
    countLabel_ = orderstyle::label(CGRectMake(width - 15 - 60, 80, 60, 20), "", UIFont::systemFontOfSize(14),
                                    UIColor::darkGrayColor());
    countLabel_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(countLabel_);
}

void VLMyAllOrderCell::setProduct(const std::shared_ptr<VLProduct>& product, const std::shared_ptr<VLOrderObj>&) {
    // A null line leaves a reused cell showing its previous line.
    if (!product) return;
    countLabel_->setText("x" + std::to_string(product->num));
    const auto& goods = product->goods;
    // Without a goods there is no image URL, the name is empty and both prices read "￥" alone.
    setRemoteImage(*picture_, goods ? goods->urlImage : std::nullopt);
    colorLabel_->setText(goodsline::optionText(*product));
    nameLabel_->setText(goods ? goods->name : "");

    // The price as wide as its text (within 100 points), the old price just after it.
    const std::string price = "￥" + (goods ? goods->present : "");
    const CGFloat priceWidth = orderstyle::textWidth(price, UIFont::boldSystemFontOfSize(16), 100);
    auto frame = priceLabel_->frame();
    frame.size.width = priceWidth;
    priceLabel_->setFrame(frame);
    priceLabel_->setText(price);
    // E.g. a price text 60 points wide puts the old price at x 105 + 60 + 3 = 168, keeping its
    // fixed 180-point width.
    oldPriceLabel_->setFrame(CGRectMake(frame.origin.x + priceWidth + 3, frame.origin.y, 180, 30));
    oldPriceLabel_->setText("￥" + (goods ? goods->original : ""));
}
