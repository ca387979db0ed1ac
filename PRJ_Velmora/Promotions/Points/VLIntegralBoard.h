#pragma once
// "积分中心": the signed-in user's avatar, nickname and points total over the points plan,
// then the points bill from the shop, ten lines a page, with pull-to-refresh and
// load-more. The total is the one the sign-in brought; it is not asked for here.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLListPaging.h"
#include "AppCore/Base/VLTableViewBoard.h"

class IntegralListModel;

class VLIntegralBoard : public VLTableViewBoard {
public:
    static constexpr std::size_t kPageSize = 10;

    std::string className() const override { return "VLIntegralBoard"; }
    void viewDidLoad() override;

    // Asks for a page of the bill, from 1; page 1 replaces the list.
    void getIntegralListDataWithIndex(long page);

    const std::vector<std::shared_ptr<IntegralListModel>>& integralListArr() const { return integralListArr_; }

    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    void takePage(const Value& reply, long page);

    std::vector<std::shared_ptr<IntegralListModel>> integralListArr_;
    VLListPaging paging_;
};
