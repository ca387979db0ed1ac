#pragma once
// "确认订单": the delivery address, the goods lines, the pay mode, a coupon from those the
// shop offers for the total, and the amount to pay with freight; submitting hands the
// order to the payment hand-over.

#include <memory>
#include <string>
#include <vector>

#include "Orders/Checkout/VLCheckoutBoard.h"
#include "QXServices/Categories/NSObject/NSObject+Notification.h"

class VLAddressModel;
class VLDiscountModel;
class VLProduct;

class VLConfirmOrderBoard : public VLCheckoutBoard, public QXNotificationHandling {
public:
    std::string className() const override { return "VLConfirmOrderBoard"; }
    void viewDidLoad() override;
    // The address list's changes: the address shown follows its edits, and once deleted
    // gives way to the user's default.
    void handleNotification(const NSNotification& notification) override;

    // What the opener hands over: the goods lines and their total ("%.2f", no currency sign).
    const std::vector<std::shared_ptr<VLProduct>>& products() const { return products_; }
    void setProducts(std::vector<std::shared_ptr<VLProduct>> products) { products_ = std::move(products); }
    const std::string& totalPrice() const { return totalPrice_; }
    void setTotalPrice(std::string total) { totalPrice_ = std::move(total); }
    bool isFromGroupBuy() const { return isFromGroupBuy_; }
    void setIsFromGroupBuy(bool fromGroupBuy) { isFromGroupBuy_ = fromGroupBuy; }

    void postOrderTicket();
    void buttonSelectArray();
    void submit() override;

    const std::shared_ptr<VLAddressModel>& addressModel() const { return addressModel_; }
    const std::vector<std::shared_ptr<VLDiscountModel>>& discountArray() const { return discountArray_; }

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    void submitView();
    void toggleCoupons();
    void couponTapped(long row, const std::shared_ptr<VLDiscountModel>& coupon);
    void showAmount(const std::shared_ptr<VLDiscountModel>& coupon);

    std::string totalPrice_;
    bool isFromGroupBuy_ = false;
    std::shared_ptr<VLAddressModel> addressModel_;
    std::vector<std::shared_ptr<VLDiscountModel>> discountArray_;
    std::shared_ptr<VLDiscountModel> discountModel_;
    long selectIndex_ = 0;
};
