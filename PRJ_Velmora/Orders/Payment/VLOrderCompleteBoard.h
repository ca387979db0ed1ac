#pragma once
// "订单完成": asks the shop whether the order is paid and shows the success or failure
// banner, the delivery address and recommended goods. Back leaves the whole buying road,
// to the goods page, cart, order list or group-buy page the purchase started from.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class VLOrderCompleteBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLOrderCompleteBoard"; }
    void viewDidLoad() override;
    void popBoard() override;

    const std::string& order_ID() const { return order_ID_; }
    void setOrder_ID(std::string orderID) { order_ID_ = std::move(orderID); }
    void orderPay();

    bool success() const { return success_; }
    bool getData() const { return getData_; }
    const std::vector<std::shared_ptr<NSObject>>& headPicsArray() const { return headPicsArray_; }

    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, long section) override;

private:
    std::string order_ID_;
    std::vector<std::shared_ptr<NSObject>> headPicsArray_;
    bool success_ = false;
    bool getData_ = false;
    std::string address_, phone_, receiver_;
};
