#pragma once
// "确认订单": the delivery address, the goods lines, the pay mode, a coupon from those the
// shop offers for the total, and the amount to pay with freight; submitting hands the
// order to the payment hand-over. A WeChat Pay result is awaited while it is on top.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class UILabel;
class VLAddressModel;
class VLDiscountModel;
class VLPayModeCell;
class VLProduct;

class VLConfirmOrderBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLConfirmOrderBoard"; }
    void viewDidLoad() override;

    // What the opener hands over: the goods lines and their total ("%.2f", no currency sign).
    const std::vector<std::shared_ptr<VLProduct>>& products() const { return products_; }
    void setProducts(std::vector<std::shared_ptr<VLProduct>> products) { products_ = std::move(products); }
    const std::string& totalPrice() const { return totalPrice_; }
    void setTotalPrice(std::string total) { totalPrice_ = std::move(total); }
    bool isFromGroupBuy() const { return isFromGroupBuy_; }
    void setIsFromGroupBuy(bool fromGroupBuy) { isFromGroupBuy_ = fromGroupBuy; }

    void postOrderTicket();
    void buttonSelectArray();
    void submit();

    std::uint64_t payMode() const { return payMode_; }
    const std::shared_ptr<VLAddressModel>& addressModel() const { return addressModel_; }
    const std::vector<std::shared_ptr<VLDiscountModel>>& discountArray() const { return discountArray_; }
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
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    void submitView();
    void toggleCoupons();
    void couponTapped(long row, const std::shared_ptr<VLDiscountModel>& coupon);
    void showAmount(const std::shared_ptr<VLDiscountModel>& coupon);

    std::vector<std::shared_ptr<VLProduct>> products_;
    std::string totalPrice_;
    bool isFromGroupBuy_ = false;
    std::shared_ptr<VLAddressModel> addressModel_;
    std::uint64_t payMode_ = 0;
    std::vector<std::shared_ptr<VLDiscountModel>> discountArray_;
    std::shared_ptr<VLDiscountModel> discountModel_;
    long selectIndex_ = 0;
    std::shared_ptr<UILabel> priceLabel_, freightLabel_;
    std::shared_ptr<VLPayModeCell> payCell_;
};
