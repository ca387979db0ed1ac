#pragma once
// An order awaiting payment, paid again: its address, lines and coupon as they are, the
// amount with freight, and WeChat Pay or Alipay; submitting asks the shop for fresh
// payment data of the same order.

#include <memory>
#include <string>
#include <vector>

#include "Orders/Checkout/VLCheckoutBoard.h"

class VLAddressModel;
class VLDiscountModel;
class VLProduct;

class VLWaitPayBoard : public VLCheckoutBoard {
public:
    VLWaitPayBoard();
    std::string className() const override { return "VLWaitPayBoard"; }
    void viewDidLoad() override;

    void setProducts(std::vector<std::shared_ptr<VLProduct>> products) { products_ = std::move(products); }
    void setAddress(std::shared_ptr<VLAddressModel> address) { address_ = std::move(address); }
    // The order's coupon; one with an empty price means none.
    void setDisModel(std::shared_ptr<VLDiscountModel> coupon) { disModel_ = std::move(coupon); }
    const std::shared_ptr<VLDiscountModel>& disModel() const { return disModel_; }
    void setGoodPrice(std::string price) { goodPrice_ = std::move(price); }
    const std::string& goodPrice() const { return goodPrice_; }
    void setTotalPrice(std::string price) { totalPrice_ = std::move(price); }
    const std::string& totalPrice() const { return totalPrice_; }
    void setOrderNum(std::string number) { orderNum_ = std::move(number); }
    const std::string& orderNum() const { return orderNum_; }

    void submit() override;

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, long section) override;

private:
    std::shared_ptr<VLAddressModel> address_;
    std::shared_ptr<VLDiscountModel> disModel_;
    std::string goodPrice_, totalPrice_, orderNum_;
};
