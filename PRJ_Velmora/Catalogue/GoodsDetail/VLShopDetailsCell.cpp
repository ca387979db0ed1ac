/*
 * Lays out and fills the header row of a goods page from the shared summary labels. The
 * constructor adds every label and places them once with a 20-point name. setDataShopNew then
 * fills the texts and places them again with the measured name height. place() stacks everything
 * below the name and sizes most labels to their current text, so it must run after the texts are
 * set.
 */
#include "Catalogue/GoodsDetail/VLShopDetailsCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLGoodsSummaryLabels.h"

VLShopDetailsCell::VLShopDetailsCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    for (auto view : std::initializer_list<std::shared_ptr<UIView>>{
             labels_.name, labels_.present, labels_.original, labels_.discount, labels_.phone, labels_.follow, labels_.freight,
             labels_.monthlySales, labels_.band})
        contentView()->addSubview(view);
    // The first placement uses the labels' initial texts and leaves the discount badge in the
    // line.
    place(20, false);
}

// Everything hangs from the name, whose height the fill measures.
void VLShopDetailsCell::place(CGFloat nameHeight, bool filled) {
    CGFloat W = VLScreen::share().width();
    labels_.name->setFrame(CGRectMake(15, 10, W - 30, nameHeight));
    // Rows hang from "below", the name's bottom. The price line starts 5 below it and is 20 high.
    // The follow line starts 30 below it and is 15 high. The band starts 50 below it and is 15
    // high. With a 40-point name the band ends at 10 + 40 + 65 = 115, which is 40 + 75.
    CGFloat below = 10 + nameHeight;
    labels_.present->setFrame(CGRectMake(15, below + 5, labelTextWidth(labels_.present, 150), 20));
    labels_.original->setFrame(CGRectMake(labels_.present->frame().maxX() + 5, below + 8, labelTextWidth(labels_.original, 150), 15));
    labels_.discount->setFrame(CGRectMake(labels_.original->frame().maxX() + 20, below + 5, labelTextWidth(labels_.discount, 100) + 3, 20));
    // Once filled, the discount badge is hidden, so the phone badge moves up to 10 points after
    // the old price.
    CGFloat badgeLeft = (filled ? labels_.original->frame().maxX() : labels_.discount->frame().maxX()) + 10;
    labels_.phone->setFrame(CGRectMake(badgeLeft, below + 5, labelTextWidth(labels_.phone, 100) + 3, 20));
    CGFloat lower = labels_.present->frame().maxY() + 5;
    labels_.follow->setFrame(CGRectMake(15, lower, 100, 15));
    CGFloat freight = labelTextWidth(labels_.freight, 80);
    labels_.freight->setFrame(CGRectMake((W - freight) / 2, lower, freight, 15));
    // Before filling, the sales label is 100 wide. Afterwards it is sized to its text; either way
    // it stays right-aligned with the name.
    CGFloat sales = filled ? labelTextWidth(labels_.monthlySales, 100) : 100;
    labels_.monthlySales->setFrame(CGRectMake(labels_.name->frame().maxX() - sales, lower, sales, 15));
    labels_.band->setFrame(CGRectMake(0, labels_.monthlySales->frame().maxY() + 5, W, 15));
}

void VLShopDetailsCell::setDataShopNew(const std::shared_ptr<VLShopping>& goods) {
    // A null goods leaves the row as it was.
    if (!goods) return;
    auto orEmpty = [](const std::optional<std::string>& text) { return text.value_or(""); };
    labels_.name->setText(goods->name);
    labels_.present->setText(goods->present.empty() ? "" : "￥" + goods->present);
    labels_.original->setText(goods->original.empty() ? "" : "￥" + goods->original);
    auto fans = orEmpty(goods->favCount), sales = orEmpty(goods->sellCount);
    // Missing or empty counts show as 0, e.g. an unset favCount reads "已有0人关注".
    labels_.follow->setText("已有" + (fans.empty() ? std::string("0") : fans) + "人关注");
    labels_.monthlySales->setText("月售" + (sales.empty() ? std::string("0") : sales) + "笔");
    labels_.discount->setHidden(true);
    // An empty name collapses to zero height, pulling every line up by the name's height.
    place(goods->name.empty() ? 0 : goods->nameHeight, true);
}
