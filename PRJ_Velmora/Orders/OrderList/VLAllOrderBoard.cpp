/*
 * Shows the user's orders as one table section each: the goods lines, then a footer row with the
 * order's actions. paging_ asks for pages through getDatasAtPage. The replies land in takePage or
 * loadFailed, which update nodes_ and report back to paging_. A footer tap reaches footerTouched,
 * which opens the chat, the awaiting-payment board or the logistics page.
 */
#include "Orders/OrderList/VLAllOrderBoard.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLAmount.h"
#include "AppCore/Base/VLBoardStyle.h"
#include "AppCore/Chat/VLCustomerService.h"
#include "AppCore/Base/VLHeadersScrollAway.h"
#include "Orders/Order/VLMyAllOrderCell.h"
#include "Orders/Order/VLOrderObj.h"
#include "Orders/OrderList/VLLogisticsBoard.h"
#include "Orders/OrderList/VLOrderSectionHeader.h"
#include "Orders/OrderList/VLResultCell.h"
#include "Orders/OrderList/VLWaitPayBoard.h"
#include "uikit/UINavigationController.h"

namespace {

// The height method picks between these with the same row test the cell method uses.
constexpr CGFloat kLineRowHeight = 110;
constexpr CGFloat kFooterRowHeight = 70;

// Formats an amount with two decimals for the awaiting-payment board, e.g. 59.5 becomes "59.50".
std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::isfinite(value) ? value : 0.0);  // a sum past the range is no amount
    return text;
}

}  // namespace

void VLAllOrderBoard::commonInit() {
    VLTableViewBoard::commonInit();
    // The board starts with no orders, so the table is empty until the first page arrives.
    nodes_.clear();
}

void VLAllOrderBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The order list counts its pages from 0.
    paging_.attach(*this, {.firstPage = 0, .pageSize = kPageSize}, [this](std::int64_t page) { getDatasAtPage(page); });
}

void VLAllOrderBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // Back from paying, the logistics page or the chat: states may have moved.
    paging_.loadFirstPage();
}

void VLAllOrderBoard::getDatasAtPage(std::int64_t page) {
    // The loading HUD shows only for the first page; takePage hides it and loadFailed shows the
    // error.
    if (page == 0) showLoadingWithStatus(*this, "努力加载中...");
    // The replies hold the board weakly, so a board that is already gone drops them.
    std::weak_ptr<VLAllOrderBoard> weak = sharedAs<VLAllOrderBoard>();
    VLOrderObj::ordersReq(
        page, false,
        [weak, page](const std::vector<std::shared_ptr<VLOrderObj>>& orders) {
            if (auto board = weak.lock()) board->takePage(page, orders);
        },
        [weak, page](const std::shared_ptr<NSError>& error) {
            if (auto board = weak.lock()) board->loadFailed(page, error ? error->localizedDescription() : "");
        });
}

void VLAllOrderBoard::takePage(std::int64_t page, const std::vector<std::shared_ptr<VLOrderObj>>& orders) {
    hideHud(*this);
    // The first page replaces the list, so reloading on every viewWillAppear does not repeat
    // orders; later pages are appended as they arrive.
    if (page == 0) nodes_.clear();
    nodes_.insert(nodes_.end(), orders.begin(), orders.end());
    // paging_ is told how many orders were parsed from this page.
    paging_.pageArrived(page, orders.size());
}

void VLAllOrderBoard::loadFailed(std::int64_t page, const std::string& description) {
    showError(*this, description);
    paging_.pageFailed(page);
}

std::shared_ptr<VLOrderObj> VLAllOrderBoard::orderAt(long section) const {
    // An out-of-range section gives nullptr, which the table methods treat as an order with no
    // lines.
    if (section < 0 || section >= static_cast<long>(nodes_.size())) return nullptr;
    return nodes_[static_cast<std::size_t>(section)];
}

long VLAllOrderBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    auto order = orderAt(section);
    // One row per goods line plus the footer; an order with 3 lines has 4 rows, with the footer at
    // row 3.
    return order ? static_cast<long>(order->products.size()) + 1 : 0;
}

std::shared_ptr<UITableViewCell> VLAllOrderBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                 NSIndexPath indexPath) {
    auto order = orderAt(indexPath.section);
    const long lines = order ? static_cast<long>(order->products.size()) : 0;
    // Rows before the line count are goods lines; the last row, and any row of a missing order, is
    // the footer.
    if (indexPath.row < lines) {
        auto cell = std::dynamic_pointer_cast<VLMyAllOrderCell>(table.dequeueReusableCellWithIdentifier("index_allOrder"));
        if (!cell) {
            cell = std::make_shared<VLMyAllOrderCell>("index_allOrder", "1");
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        }
        cell->setProduct(order->products[static_cast<std::size_t>(indexPath.row)], order);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<VLResultCell>(table.dequeueReusableCellWithIdentifier("index_result"));
    if (!cell) {
        cell = std::make_shared<VLResultCell>("index_result");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    cell->setDataResult(order);
    std::weak_ptr<VLAllOrderBoard> weak = sharedAs<VLAllOrderBoard>();
    // The block is set again on every reuse, so a recycled footer always acts on this row's order.
    cell->initMyAllOrderButtonBlock([weak, order](bool service, const std::string& title, double goodsTotal) {
        if (auto board = weak.lock()) board->footerTouched(order, service, title, goodsTotal);
    });
    return cell;
}

std::optional<CGFloat> VLAllOrderBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    auto order = orderAt(indexPath.section);
    const long lines = order ? static_cast<long>(order->products.size()) : 0;
    return indexPath.row < lines ? kLineRowHeight : kFooterRowHeight;
}

std::optional<CGFloat> VLAllOrderBoard::tableViewHeightForHeaderInSection(UITableView&, long) {
    return orderlist::kHeaderHeight;
}

std::shared_ptr<UIView> VLAllOrderBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
    auto order = orderAt(section);
    return order ? orderlist::makeOrderSectionHeader(*order) : nullptr;
}

void VLAllOrderBoard::scrollViewDidScroll(UIScrollView& scrollView) {
    // Up to the bars' and the segment bar's height together.
    if (&scrollView == tableView().get()) scrollHeadersAway(scrollView, 0, barsBottom() + 44);
}

void VLAllOrderBoard::footerTouched(const std::shared_ptr<VLOrderObj>& order, bool service, const std::string& title,
                                    double goodsTotal) {
    // A footer with no order does nothing.
    if (!order) return;
    auto self = sharedAs<VLAllOrderBoard>();
    // The service button opens the chat whatever the title.
    if (service) {
        VLCustomerService::openChat(self);
        return;
    }
    auto nav = navigationController();
    if (!nav) return;
    // Only the "待付款" title opens the payment board; every other title opens the logistics page.
    if (title == "待付款") {
        auto pay = std::make_shared<VLWaitPayBoard>();
        pay->setProducts(order->products);
        pay->setAddress(order->address);
        pay->setDisModel(order->discountModel);
        pay->setGoodPrice(twoDecimals(goodsTotal));
        // The amount to pay is the footer's goods total less the coupon fee; 120 with a ticketFee
        // of "20" gives "100.00".
        pay->setTotalPrice(twoDecimals(goodsTotal - amountOf(order->ticketFee)));
        pay->setOrderNum(order->orderNo);
        nav->pushViewController(pay, true);
        return;
    }
    auto logistics = std::make_shared<VLLogisticsBoard>();
    // The logistics page loads the order's expressUrl.
    logistics->setWebUrlStr(order->expressUrl);
    nav->pushViewController(logistics, true);
}
