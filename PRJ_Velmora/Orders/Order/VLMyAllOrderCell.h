#pragma once
// The row of one goods line of an order: picture, name, colour and style, price, struck-
// through old price and count. The order list, confirm order, awaiting payment, after-sale
// and review boards share it; the type they pass ("1" or "2") changes nothing.

#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UICustomLineLabel;
class UIImageView;
class UILabel;
class VLOrderObj;
class VLProduct;

class VLMyAllOrderCell : public UITableViewCell {
public:
    VLMyAllOrderCell(const std::string& reuseIdentifier, const std::string& type);
    std::string className() const override { return "VLMyAllOrderCell"; }

    // Shows the line; the order is not used.
    void setProduct(const std::shared_ptr<VLProduct>& product, const std::shared_ptr<VLOrderObj>& order);

    const std::shared_ptr<UIImageView>& picture() const { return picture_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UICustomLineLabel>& oldPriceLabel() const { return oldPriceLabel_; }

private:
    std::shared_ptr<UIImageView> picture_;
    std::shared_ptr<UILabel> nameLabel_, colorLabel_, priceLabel_, countLabel_;
    std::shared_ptr<UICustomLineLabel> oldPriceLabel_;
};
