#pragma once
// "全部订单": every order of the signed-in user, ten a page, newest first. An order is a
// section: its header (number, time, state), a row per goods line and a footer row with
// the count, the amount and the buttons of its state: pay an order awaiting payment, follow
// a shipped one, or talk to customer service. The first page loads again each time the
// list comes on screen.

#include <cstdint>
#include <memory>
#include <vector>

#include "AppCore/Base/VLListPaging.h"
#include "AppCore/Base/VLTableViewBoard.h"

class VLOrderObj;

class VLAllOrderBoard : public VLTableViewBoard {
public:
    static constexpr std::size_t kPageSize = 10;

    std::string className() const override { return "VLAllOrderBoard"; }
    void commonInit() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Page 0 replaces the list, any other appends to it.
    void getDatasAtPage(std::int64_t page);

    const std::vector<std::shared_ptr<VLOrderObj>>& nodes() const { return nodes_; }

    long numberOfSectionsInTableView(UITableView&) override { return static_cast<long>(nodes_.size()); }
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, long section) override;
    // The order headers scroll away with the rows.
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    std::shared_ptr<VLOrderObj> orderAt(long section) const;
    void takePage(std::int64_t page, const std::vector<std::shared_ptr<VLOrderObj>>& orders);
    void loadFailed(std::int64_t page, const std::string& description);
    // What the footer's buttons do for an order.
    void footerTouched(const std::shared_ptr<VLOrderObj>& order, bool service, const std::string& title,
                       double goodsTotal);

    std::vector<std::shared_ptr<VLOrderObj>> nodes_;
    VLListPaging paging_;
};
