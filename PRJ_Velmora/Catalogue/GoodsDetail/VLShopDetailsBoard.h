#pragma once
// The goods page: pictures, header, the option row ("选择颜色、款式"), promotions,
// description pictures, parameters and the two newest reviews, over a fixed bottom bar of
// customer service, favourite, cart, "加入购物车" and "立即购买". Adding to the cart and
// buying go through the option chooser; buying hands one line and its total to confirm order.

#include <memory>

#include "Catalogue/GoodsDetail/VLGoodsPageBoard.h"

class UIButton;

class VLShopDetailsBoard : public VLGoodsPageBoard {
public:
    std::string className() const override { return "VLShopDetailsBoard"; }

    // YES when opened from the cart: the cart button then goes back to it.
    bool detail() const { return detail_; }
    void setDetail(bool detail) { detail_ = detail; }

    void viewDidLoad() override;
    void shopClickView();

    // The bottom bar's buttons: 0 customer service, 1 favourite, 2 cart, 3 add to cart, 4 buy now.
    const std::shared_ptr<UIButton>& barButton(int index) const { return barButtons_[index]; }

protected:
    void purchaseTapped(long index) override;
    void detailFilled() override;
    std::shared_ptr<UITableViewCell> pageCell(UITableView& table, Section section) override;
    CGFloat pageRowHeight(Section section) const override;

private:
    void barTapped(int index);

    bool detail_ = false;
    std::shared_ptr<UIButton> barButtons_[5];
};
