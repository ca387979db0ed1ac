#pragma once
// The footer row of an order in the all-orders list: the count of goods, the amount after
// the coupon, the button of the order's state ("待付款" for one awaiting payment, "查询物流"
// once shipped, none otherwise) and "在线客服". Both buttons report to one block.

#include <functional>
#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UILabel;
class VLOrderObj;

class VLResultCell : public UITableViewCell {
public:
    // service: "在线客服" was touched; title: the touched button's title; goodsTotal: the
    // order's goods before the coupon.
    using OrderBlock = std::function<void(bool service, const std::string& title, double goodsTotal)>;

    explicit VLResultCell(const std::string& reuseIdentifier);
    std::string className() const override { return "VLResultCell"; }

    void setDataResult(const std::shared_ptr<VLOrderObj>& order);
    void initMyAllOrderButtonBlock(OrderBlock block) { orderBlock_ = std::move(block); }

    double goodsTotal() const { return goodsTotal_; }
    long goodsCount() const { return goodsCount_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<UILabel>& amountLabel() const { return amountLabel_; }
    const std::shared_ptr<UIButton>& stateButton() const { return stateButton_; }
    const std::shared_ptr<UIButton>& serviceButton() const { return serviceButton_; }

private:
    void report(bool service, const std::string& title);

    OrderBlock orderBlock_;
    double goodsTotal_ = 0;
    long goodsCount_ = 0;
    std::shared_ptr<UILabel> countLabel_, totalCaption_, amountLabel_;
    std::shared_ptr<UIButton> stateButton_, serviceButton_;
};
