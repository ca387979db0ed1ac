#pragma once
// An order awaiting payment, paid again: its address, lines and coupon as they are, the
// amount with freight, and WeChat Pay or Alipay; submitting asks the shop for fresh
// payment data of the same order. A WeChat Pay result is awaited while it is on top.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class UILabel;
class VLAddressModel;
class VLDiscountModel;
class VLPayModeCell;
class VLProduct;

class VLWaitPayBoard : public VLTableViewBoard {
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

    void submit();
    std::uint64_t payMode() const { return payMode_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& freightLabel() const { return freightLabel_; }

    long numberOfSectionsInTableView(UITableView&) override { return 4; }
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long section) override;
    std::optional<CGFloat> tableViewHeightForFooterInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView&, long section) override;

private:
    std::vector<std::shared_ptr<VLProduct>> products_;
    std::shared_ptr<VLAddressModel> address_;
    std::shared_ptr<VLDiscountModel> disModel_;
    std::string goodPrice_, totalPrice_, orderNum_;
    std::uint64_t payMode_ = 0;
    std::shared_ptr<UILabel> priceLabel_, freightLabel_;
    std::shared_ptr<VLPayModeCell> payCell_;
};
