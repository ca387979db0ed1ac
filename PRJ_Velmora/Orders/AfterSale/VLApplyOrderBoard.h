#pragma once
// "评价/售后", the second page of "我的订单": the signed-in user's paid orders, ten a page,
// one section per order under a header with its number and time, one row per line. A
// row opens the after-sale application for its line or, when the line may still be
// reviewed, the review board. The first page is asked again each time the page shows.

#include <memory>
#include <vector>

#include "AppCore/Base/VLListPaging.h"
#include "AppCore/Base/VLTableViewBoard.h"

class VLOrderObj;
class VLProduct;

class VLApplyOrderBoard : public VLTableViewBoard {
public:
    static constexpr std::size_t kPageSize = 10;

    std::string className() const override { return "VLApplyOrderBoard"; }

    void commonInit() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // One page (from 0): page 0 replaces the orders, later pages add to them.
    void getDatasWithPage(std::int64_t page);
    const std::vector<std::shared_ptr<VLOrderObj>>& nodes() const { return nodes_; }

    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;
    // Section headers move up with the rows instead of sticking to the top.
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void openApplication(const std::shared_ptr<VLProduct>& line, const std::shared_ptr<VLOrderObj>& order);
    void openReview(const std::shared_ptr<VLProduct>& line, const std::shared_ptr<VLOrderObj>& order);

    std::vector<std::shared_ptr<VLOrderObj>> nodes_;
    VLListPaging paging_;
};
