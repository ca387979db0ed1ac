/*
 * Builds and fills one goods tile. The constructor lays out a square picture, a two-line name and
 * a price band below it. The band holds sample prices sized to their text and an icon button
 * centred in it. fillDataShoppingView swaps in the goods' picture, prices and name. It re-measures
 * both prices, places the old one 3 points after the new one and hides the icon when the pair
 * leaves it no room.
 */
#include "Catalogue/GoodsList/VLShoppingView.h"

#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/VLCatalogueColors.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

VLShoppingView::VLShoppingView(CGRect frame) : UIView(frame) {
    CGFloat W = frame.size.width, H = frame.size.height;
    // The picture is as tall as the tile is wide; the name starts 5 points under it.
    headerImage_ = std::make_shared<UIImageView>(CGRectMake(0, 0, W, W));
    headerImage_->setBackgroundColor(vlLineGreyColor());
    addSubview(headerImage_);

    title_ = std::make_shared<UILabel>(CGRectMake(10, W + 5, W - 20, 35));
    title_->setBackgroundColor(UIColor::clearColor());
    title_->setFont(UIFont::systemFontOfSize(14));
    title_->setNumberOfLines(2);
    addSubview(title_);

    // Sample prices until a goods is shown.
    CGFloat nameBottom = W + 40;
    auto priceFont = UIFont::systemFontOfSize(15);
    priceLabel_ = std::make_shared<UILabel>(
        CGRectMake(5, nameBottom, TextMeasure::width("￥312.22", priceFont, W), H - nameBottom));
    priceLabel_->setText("￥312.22");
    priceLabel_->setTextColor(vlAccentColor());
    priceLabel_->setFont(priceFont);
    priceLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(priceLabel_);

    auto oldFont = UIFont::systemFontOfSize(12);
    originalPrice_ = std::make_shared<UICustomLineLabel>(CGRectMake(
        priceLabel_->frame().maxX() + 3, nameBottom, TextMeasure::width("￥1334.99", oldFont, W), H - nameBottom));
    originalPrice_->setText("￥1334.99");
    originalPrice_->setTextColor(UIColor::lightGrayColor());
    originalPrice_->setFont(oldFont);
    originalPrice_->setBackgroundColor(UIColor::clearColor());
    originalPrice_->setLineType(2);
    addSubview(originalPrice_);

    shopBtn_ = UIButton::buttonWithType(UIButtonType::Custom);
    shopBtn_->setBackgroundColor(UIColor::clearColor());
    shopBtn_->setImage(UIImage::imageNamed("addShop"));
    // Centred in the band under the name; it adds nothing to the cart.
    shopBtn_->setFrame(CGRectMake(W - 10 - 18, nameBottom + (H - nameBottom - 17.5) / 2, 18, 17.5));
    addSubview(shopBtn_);
}

void VLShoppingView::fillDataShoppingView(const std::shared_ptr<NSObject>& model) {
    auto goods = std::dynamic_pointer_cast<VLShopping>(model);
    if (!goods) return;
    CGFloat W = frame().size.width;
    setRemoteImage(*headerImage_, goods->urlImage);

    std::string price = "￥" + goods->present;
    std::string old = "￥" + goods->original;
    // Both prices are measured against the tile width less 10-point margins on each side.
    CGFloat g = TextMeasure::width(price, priceLabel_->font(), W - 20);
    CGFloat t = TextMeasure::width(old, originalPrice_->font(), W - 20);
    auto priceFrame = priceLabel_->frame();
    priceFrame.size.width = g;
    priceLabel_->setFrame(priceFrame);
    priceLabel_->setText(price);
    auto oldFrame = originalPrice_->frame();
    oldFrame.origin.x = priceFrame.maxX() + 3;
    oldFrame.size.width = t;
    // The icon is hidden once the two prices need more than W − 48 points; on a 165-wide tile that
    // is past 117.
    shopBtn_->setHidden(g + t > W - 48);
    // A long pair: the old price gets what is left beside the current one.
    if (g + t > W - 20) oldFrame.size.width = (W - 20) - g;
    originalPrice_->setFrame(oldFrame);
    originalPrice_->setText(old);
    title_->setText(goods->name);
}
