#include "Catalogue/GoodsDetail/VLShopDetailsCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLGoodsSummaryLabels.h"

VLShopDetailsCell::VLShopDetailsCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    auto labels = makeGoodsSummaryLabels();
    shopNameLabel_ = labels.name;
    presentLabel_ = labels.present;
    originalLabel_ = labels.original;
    lineColor_ = labels.lineColor;
    discountLabel_ = labels.discount;
    phoneLabel_ = labels.phone;
    followLabel_ = labels.follow;
    freightLabel_ = labels.freight;
    monthlySalesLabel_ = labels.monthlySales;
    band_ = labels.band;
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
    presentLabel_->setFrame(CGRectMake(15, below + 5, labelTextWidth(presentLabel_, 150), 20));
    originalLabel_->setFrame(CGRectMake(presentLabel_->frame().maxX() + 5, below + 8, labelTextWidth(originalLabel_, 150), 15));
    discountLabel_->setFrame(CGRectMake(originalLabel_->frame().maxX() + 20, below + 5, labelTextWidth(discountLabel_, 100) + 3, 20));
    CGFloat badgeLeft = (filled ? originalLabel_->frame().maxX() : discountLabel_->frame().maxX()) + 10;
    phoneLabel_->setFrame(CGRectMake(badgeLeft, below + 5, labelTextWidth(phoneLabel_, 100) + 3, 20));
    CGFloat lower = presentLabel_->frame().maxY() + 5;
    followLabel_->setFrame(CGRectMake(15, lower, 100, 15));
    CGFloat freight = labelTextWidth(freightLabel_, 80);
    freightLabel_->setFrame(CGRectMake((W - freight) / 2, lower, freight, 15));
    CGFloat sales = filled ? labelTextWidth(monthlySalesLabel_, 100) : 100;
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
