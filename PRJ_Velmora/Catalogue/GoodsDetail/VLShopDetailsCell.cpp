#include "Catalogue/GoodsDetail/VLShopDetailsCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/VLCatalogueColors.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/graphics/UIFont.h"

namespace {

std::shared_ptr<UIColor> lightTextColor() { return UIColor::colorWithRed(204 / 255.0, 204 / 255.0, 204 / 255.0, 1); }

template <class Label = UILabel>
std::shared_ptr<Label> label(CGFloat size, std::shared_ptr<UIColor> colour, const std::string& text) {
    auto made = std::make_shared<Label>(CGRectZero);
    made->setFont(UIFont::systemFontOfSize(size));
    made->setTextColor(std::move(colour));
    made->setBackgroundColor(UIColor::clearColor());
    made->setText(text);
    return made;
}

CGFloat widthOf(const std::shared_ptr<UILabel>& label, CGFloat most) {
    return TextMeasure::width(label->text(), label->font(), most);
}

}  // namespace

VLShopDetailsCell::VLShopDetailsCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    shopNameLabel_ = label(15, UIColor::grayColor(), "商品名称");
    shopNameLabel_->setNumberOfLines(0);
    presentLabel_ = label(18, vlAccentColor(), "￥0");
    originalLabel_ = label<UICustomLineLabel>(13, lightTextColor(), "￥0");
    originalLabel_->setLineType(UICustomLineLabel::LineTypeMiddle);
    lineColor_ = lightTextColor();
    originalLabel_->setLineColor(lineColor_);
    discountLabel_ = label(14, UIColor::whiteColor(), "0折");
    discountLabel_->setBackgroundColor(UIColor::colorWithRed(240 / 255.0, 45 / 255.0, 41 / 255.0, 1));
    discountLabel_->setTextAlignment(NSTextAlignmentCenter);
    phoneLabel_ = label(12, UIColor::whiteColor(), "手机专享价");
    phoneLabel_->setBackgroundColor(UIColor::colorWithRed(1, 144 / 255.0, 63 / 255.0, 1));
    phoneLabel_->setTextAlignment(NSTextAlignmentCenter);
    followLabel_ = label(12, lightTextColor(), "已有0人关注");
    freightLabel_ = label(12, lightTextColor(), "快递：10元");
    monthlySalesLabel_ = label(12, lightTextColor(), "月售0笔");
    monthlySalesLabel_->setTextAlignment(NSTextAlignmentRight);
    band_ = std::make_shared<UIView>(CGRectZero);
    band_->setBackgroundColor(vlPageGreyColor());
    for (auto view : std::initializer_list<std::shared_ptr<UIView>>{
             shopNameLabel_, presentLabel_, originalLabel_, discountLabel_, phoneLabel_, followLabel_, freightLabel_,
             monthlySalesLabel_, band_})
        contentView()->addSubview(view);
    place(20, false);
}

// Everything hangs from the name, whose height the fill measures.
void VLShopDetailsCell::place(CGFloat nameHeight, bool filled) {
    CGFloat W = VLScreen::share().width();
    shopNameLabel_->setFrame(CGRectMake(15, 10, W - 30, nameHeight));
    CGFloat below = 10 + nameHeight;
    presentLabel_->setFrame(CGRectMake(15, below + 5, widthOf(presentLabel_, 150), 20));
    originalLabel_->setFrame(CGRectMake(presentLabel_->frame().maxX() + 5, below + 8, widthOf(originalLabel_, 150), 15));
    discountLabel_->setFrame(CGRectMake(originalLabel_->frame().maxX() + 20, below + 5, widthOf(discountLabel_, 100) + 3, 20));
    CGFloat badgeLeft = (filled ? originalLabel_->frame().maxX() : discountLabel_->frame().maxX()) + 10;
    phoneLabel_->setFrame(CGRectMake(badgeLeft, below + 5, widthOf(phoneLabel_, 100) + 3, 20));
    CGFloat lower = presentLabel_->frame().maxY() + 5;
    followLabel_->setFrame(CGRectMake(15, lower, 100, 15));
    CGFloat freight = widthOf(freightLabel_, 80);
    freightLabel_->setFrame(CGRectMake((W - freight) / 2, lower, freight, 15));
    CGFloat sales = filled ? widthOf(monthlySalesLabel_, 100) : 100;
    monthlySalesLabel_->setFrame(CGRectMake(shopNameLabel_->frame().maxX() - sales, lower, sales, 15));
    band_->setFrame(CGRectMake(0, monthlySalesLabel_->frame().maxY() + 5, W, 15));
}

void VLShopDetailsCell::setDataShopNew(const std::shared_ptr<VLShopping>& goods) {
    if (!goods) return;
    auto orEmpty = [](const std::optional<std::string>& text) { return text.value_or(""); };
    shopNameLabel_->setText(goods->name);
    presentLabel_->setText(goods->present.empty() ? "" : "￥" + goods->present);
    originalLabel_->setText(goods->original.empty() ? "" : "￥" + goods->original);
    auto fans = orEmpty(goods->favCount), sales = orEmpty(goods->sellCount);
    followLabel_->setText("已有" + (fans.empty() ? std::string("0") : fans) + "人关注");
    monthlySalesLabel_->setText("月售" + (sales.empty() ? std::string("0") : sales) + "笔");
    discountLabel_->setHidden(true);
    place(goods->name.empty() ? 0 : goods->nameHeight, true);
}
