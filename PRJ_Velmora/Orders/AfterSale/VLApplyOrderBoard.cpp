/*
 * Lists the user's paid orders page by page. The paging helper calls getDatasWithPage, each reply
 * appends to nodes_, and the table reads nodes_ as one section per order with one row per product
 * line. Each row's cell gets closures that hold its own line and order and push the application or
 * review board onto the navigation stack. Page 0 empties nodes_ before its orders go in, so the
 * reload from viewWillAppear replaces the list rather than doubling it.
 */
#include "Orders/AfterSale/VLApplyOrderBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLBoardStyle.h"
#include "AppCore/Base/VLHeadersScrollAway.h"
#include "AppCore/Base/VLScreen.h"
#include "Orders/AfterSale/VLApplyBoard.h"
#include "Orders/AfterSale/VLApplyOrderCell.h"
#include "Orders/AfterSale/VLEvaluateBoard.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLOrderObj.h"
#include "Orders/Order/VLProduct.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIFont.h"

namespace {
// Must stay equal to the cell's own row height, from which the cell places its buttons and its
// bottom hairline.
constexpr CGFloat kApplyOrderRowHeight = 145;
// A 10-point grey gap above a 55-point white card that holds the order number and the creation
// time.
constexpr CGFloat kApplyHeaderHeight = 65;
// How far the headers may be pushed up: the bars above the list and the segment bar.
CGFloat scrollAwayHeight() { return barsBottom() + 44; }
}  // namespace

void VLApplyOrderBoard::commonInit() {
    VLTableViewBoard::commonInit();
    // Each board starts with no orders, and the section count is read straight from nodes_.
    nodes_.clear();
}

// The paging helper is told that pages count from 0 and hold kPageSize (10) orders, and it calls
// getDatasWithPage with each page number it wants.
void VLApplyOrderBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    // The table keeps filling the page it is given: a frame set here, before the page is
    // placed, would shrink with it and end short of the page's bottom.
    paging_.attach(*this, {.firstPage = 0, .pageSize = kPageSize}, [this](std::int64_t page) { getDatasWithPage(page); });
}

void VLApplyOrderBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // Back from an application or a review the first page is fresh again, as after a pull.
    paging_.loadFirstPage();
}

void VLApplyOrderBoard::getDatasWithPage(std::int64_t page) {
    // A reply may arrive after the board is gone, so both closures hold only a weak reference and
    // drop the reply in that case.
    std::weak_ptr<VLApplyOrderBoard> weak = sharedAs<VLApplyOrderBoard>();
    VLOrderObj::ordersReq(
        page, true,
        [weak, page](const std::vector<std::shared_ptr<VLOrderObj>>& orders) {
            auto self = weak.lock();
            if (!self) return;
            // The list is cleared only when page 0's reply arrives, so the old rows stay on screen
            // while the reload is in flight.
            if (page == 0) self->nodes_.clear();
            self->nodes_.insert(self->nodes_.end(), orders.begin(), orders.end());
            // The helper is told how many orders this page held, for example 7 against a page size
            // of 10.
            self->paging_.pageArrived(page, orders.size());
        },
        [weak, page](const std::shared_ptr<NSError>& error) {
            auto self = weak.lock();
            if (!self) return;
            // A failure without an error object still shows the error overlay, with empty text.
            showError(*self, error ? error->localizedDescription() : "");
            // nodes_ is left untouched, so a failed reload keeps the previous orders.
            self->paging_.pageFailed(page);
        });
}

long VLApplyOrderBoard::numberOfSectionsInTableView(UITableView&) { return long(nodes_.size()); }

long VLApplyOrderBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    // A section outside nodes_ gives no rows instead of indexing past the end.
    if (section < 0 || std::size_t(section) >= nodes_.size()) return 0;
    return long(nodes_[std::size_t(section)]->products.size());
}

std::shared_ptr<UITableViewCell> VLApplyOrderBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                  NSIndexPath indexPath) {
    // Cells are reused under "index_apply". When the table returns no cell, or one that is not a
    // VLApplyOrderCell, a new one is built.
    auto cell = std::dynamic_pointer_cast<VLApplyOrderCell>(table.dequeueReusableCellWithIdentifier("index_apply"));
    if (!cell) cell = std::make_shared<VLApplyOrderCell>("index_apply");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto order = nodes_[std::size_t(indexPath.section)];
    auto line = order->products[std::size_t(indexPath.row)];
    cell->setProduct(line);
    std::weak_ptr<VLApplyOrderBoard> weak = sharedAs<VLApplyOrderBoard>();
    // Both closures capture the line and the order themselves, so a tap opens that row's line even
    // after nodes_ has been refilled. The board is held weakly, so the cell does not keep it
    // alive.
    cell->clickApplyOrderBlock(
        [weak, line, order] {
            if (auto self = weak.lock()) self->openApplication(line, order);
        },
        [weak, line, order] {
            if (auto self = weak.lock()) self->openReview(line, order);
        });
    return cell;
}

std::optional<CGFloat> VLApplyOrderBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    // Every row is the same 145 points tall, and the cell lays itself out to that height.
    return kApplyOrderRowHeight;
}

std::optional<CGFloat> VLApplyOrderBoard::tableViewHeightForHeaderInSection(UITableView&, long) { return kApplyHeaderHeight; }

std::shared_ptr<UIView> VLApplyOrderBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
    // Same bounds rule as the row count: an unknown section gets no header view.
    if (section < 0 || std::size_t(section) >= nodes_.size()) return nullptr;
    const auto& order = nodes_[std::size_t(section)];
    const CGFloat width = VLScreen::share().width();
    // The header is sized to the screen width, not the table width.
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, kApplyHeaderHeight));
    header->setBackgroundColor(orderstyle::pageGrey());
    auto card = std::make_shared<UIView>(CGRectMake(0, 10, width, 55));
    card->setBackgroundColor(UIColor::whiteColor());
    header->addSubview(card);
    auto number = std::make_shared<UILabel>(CGRectMake(10, 5, width - 20, 20));
    number->setBackgroundColor(UIColor::clearColor());
    number->setTextColor(UIColor::blackColor());
    number->setFont(UIFont::systemFontOfSize(14));
    number->setText("订单编号: " + order->orderNo);
    card->addSubview(number);
    auto time = std::make_shared<UILabel>(CGRectMake(10, 30, width - 20, 20));
    time->setBackgroundColor(UIColor::clearColor());
    time->setTextColor(UIColor::lightGrayColor());
    time->setFont(UIFont::systemFontOfSize(12));
    time->setText("创建时间: " + order->createTime);
    card->addSubview(time);
    return header;
}

void VLApplyOrderBoard::scrollViewDidScroll(UIScrollView& scrollView) {
    // Scroll views other than this board's table are ignored. The height passed is the bottom of
    // the bars plus the 44-point segment bar.
    if (&scrollView == tableView().get()) scrollHeadersAway(scrollView, 0, scrollAwayHeight());
}

void VLApplyOrderBoard::openApplication(const std::shared_ptr<VLProduct>& line, const std::shared_ptr<VLOrderObj>& order) {
    auto board = std::make_shared<VLApplyBoard>();
    board->setProduct(line);
    board->setOrder(order);
    // Without a navigation controller the new board is built but never shown.
    if (auto nav = navigationController()) nav->pushViewController(board, true);
}

void VLApplyOrderBoard::openReview(const std::shared_ptr<VLProduct>& line, const std::shared_ptr<VLOrderObj>& order) {
    auto board = std::make_shared<VLEvaluateBoard>();
    board->setProduct(line);
    board->setOrder(order);
    if (auto nav = navigationController()) nav->pushViewController(board, true);
}
