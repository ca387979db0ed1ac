#pragma once
// "我的浏览记录": the goods the user opened lately, newest first, as kept on this device.
// Read once when the board loads; a tap opens the goods.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class VLShopping;

class VLMyShopHistoryBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLMyShopHistoryBoard"; }
    void viewDidLoad() override;

    const std::vector<std::shared_ptr<VLShopping>>& goodsArray() const { return goodsArray_; }
    void setGoodsArray(std::vector<std::shared_ptr<VLShopping>> goods) { goodsArray_ = std::move(goods); }

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    std::vector<std::shared_ptr<VLShopping>> goodsArray_;
};
