/*
 * Drives the group-buy list and its countdown. paging_ asks requestGroupBuyDataWithIndex for
 * pages, takeListReply merges each page and keeps the first record as currentModel_, and a
 * one-second timer calls tick, which steps currentTime and paints the head cell.
 * currentNumberBegain_ and currentEnded_ hold the countdown between ticks; takeListReply resets
 * them only for page 1, after the new records are in. Taps go through getGroupBuyDetailsWith,
 * which pushes a detail board only when the reply carries a record.
 */
#include "Promotions/GroupBuy/VLGroupBuyBoard.h"

#include <cmath>

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Promotions/GroupBuy/VLGroupBuyTimeCell.h"
#include "Promotions/GroupBuy/VLGroupGoodsCell.h"
#include "Promotions/GroupBuy/VLGroupListModel.h"
#include "Promotions/GroupBuyDetail/VLGroupBuyDetailBoard.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/RunLoop.h"
#include "uikit/UINavigationController.h"
#include "uikit/scroll/UITableView.h"

namespace {

const char* const kTimeCell = "timeCell";
const char* const kGoodsCell = "goodsCell";

}  // namespace

void VLGroupBuyBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("团购");
    groupListModelArr_.clear();
    currentNumberBegain_ = 0;
    // viewDidLoad only sets up paging. The first page is loaded by viewWillAppear each time the
    // board is shown.
    paging_.attach(*this, {.firstPage = 1, .pageSize = kPageSize},
                   [this](std::int64_t page) { requestGroupBuyDataWithIndex(static_cast<long>(page)); });
}

void VLGroupBuyBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    paging_.loadFirstPage();
    // Any old timer is stopped first; two live timers would both call tick, and the count would
    // then drop two seconds a second.
    if (timer_) timer_->invalidate();
    // The timer's block holds the board only weakly; leaving the screen ends the timer.
    std::weak_ptr<VLGroupBuyBoard> weak = sharedAs<VLGroupBuyBoard>();
    timer_ = NSTimer::timer(1.0, true, [weak](NSTimer&) {
        if (auto board = weak.lock()) board->tick();
    });
    // fire runs one tick at once, so the head row is painted without waiting a second.
    timer_->fire();
    RunLoop::main().addTimer(timer_, RunLoopMode::Default);
}

void VLGroupBuyBoard::viewWillDisappear(bool animated) {
    VLTableViewBoard::viewWillDisappear(animated);
    // invalidate stops the run loop's scheduling, and reset drops the board's hold on the timer.
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void VLGroupBuyBoard::requestGroupBuyDataWithIndex(long page) {
    showLoadingWithStatus(*this, "加载中...");
    // Num is sent as "10", the same count as kPageSize that paging_ was set up with.
    Value parameters = Value::dictionary({{"PageNo", Value(std::to_string(page))}, {"Num", Value("10")}});
    std::weak_ptr<VLGroupBuyBoard> weak = sharedAs<VLGroupBuyBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Activity/GroupByList", parameters,
        [weak, page](const Value& reply) {
            if (auto board = weak.lock()) board->takeListReply(reply, page);
        },
        [weak, page](const std::shared_ptr<NSError>&) {
            auto board = weak.lock();
            if (!board) return;
            hideHud(*board);
            // A failure of any page is reported to paging_, and the rows already loaded stay.
            board->paging_.pageFailed(page);
        });
}

void VLGroupBuyBoard::takeListReply(const Value& reply, long page) {
    hideHud(*this);
    if (asNSString(reply["Code"]).text() != "200") {
        paging_.pageFailed(page);
        return;
    }
    // Page 1 clears the list only once its reply has code "200", so a failed refresh keeps the old
    // rows.
    if (page == 1) groupListModelArr_.clear();
    Value items = asNSArray(reply["Data"]);
    for (auto& item : items.elements())
        if (auto model = VLGroupListModel::modelGroupListDic(item)) groupListModelArr_.push_back(model);
    // On later pages the front record stays the same, so the countdown continues. An empty first
    // page keeps the old currentModel_.
    if (!groupListModelArr_.empty()) currentModel_ = groupListModelArr_.front();
    paging_.pageArrived(page, items.count());
    // The reset comes after the records are stored, so the next tick counts from the new first
    // record's Seconds.
    if (page == 1) {
        currentNumberBegain_ = 0;
        currentEnded_ = false;
    }
}

// Example, Seconds = 3: successive calls return 3, 2, 1, 0. The call that reaches 0 sets
// currentNumberBegain_ back to 0, so a following call would return 3 again unless tick marks the
// count ended or a new page resets it.
int VLGroupBuyBoard::currentTime() {
    const double seconds = currentModel_ ? currentModel_->Seconds : 0;
    const double left = seconds - currentNumberBegain_;
    currentNumberBegain_ = left == 0 ? 0 : currentNumberBegain_ + 1;
    // The result is truncated toward zero, so a fractional Seconds value is cut to a whole second.
    return static_cast<int>(std::trunc(left));
}

void VLGroupBuyBoard::tick() {
    // Before the first reply, or with an empty list, there is nothing to count down to.
    if (!currentModel_) return;
    auto cell = std::dynamic_pointer_cast<VLGroupBuyTimeCell>(
        tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    if (currentEnded_) {
        // Over: the count does not start again from the record's seconds.
        if (cell) {
            cell->setTitleOfimageWith("团购结束", "团购结束");
            cell->countDownTimeWith(0);
        }
        return;
    }
    const int left = currentTime();
    // A negative result is shown as 0, while the raw value is still used for the 0 tests below.
    const int shown = std::max(left, 0);
    if (currentModel_->TStatus != 0) {
        if (cell) cell->setTitleOfimageWith("正在团购", "距离团购结束");
        // A record already past its end (negative seconds) never meets 0: it shows as open.
        if (left == 0) {
            currentEnded_ = true;
            if (cell) cell->setTitleOfimageWith("团购结束", "团购结束");
        }
    } else {
        auto hourAndMinute = currentModel_->beginHourAndMinute();
        if (cell) cell->setTitleOfimageWith(hourAndMinute ? *hourAndMinute + "\n即将开团" : "", "距离团购开始");
        if (left == 0) {
            // Reaching the opening time reloads page 1. That reply resets the count and brings the
            // record with its new TStatus.
            requestGroupBuyDataWithIndex(1);
            if (cell) cell->setTitleOfimageWith("团购开始", "团购开始");
        }
    }
    if (cell) cell->countDownTimeWith(shown);
}

void VLGroupBuyBoard::getGroupBuyDetailsWith(const std::string& groupID) {
    showLoadingWithStatus(*this, "加载中...");
    std::weak_ptr<VLGroupBuyBoard> weak = sharedAs<VLGroupBuyBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Activity/GroupByDetail",
        Value::dictionary({{"GroupID", Value(groupID)}}),
        [weak](const Value& reply) {
            auto board = weak.lock();
            if (!board) return;
            hideHud(*board);
            // A code other than "200", or a Data that is not a record, gives nullptr here.
            auto fetched = asNSString(reply["Code"]).text() == "200"
                               ? VLGroupListModel::modelGroupListDic(asNSDictionary(reply["Data"]))
                               : nullptr;
            // A reply without a record opens no page: there would be no group buy to show.
            if (fetched) {
                board->fetchedGroupBuy_ = fetched;
                auto detail = std::make_shared<VLGroupBuyDetailBoard>();
                detail->setGroupBuy(fetched);
                if (auto nav = board->navigationController()) nav->pushViewController(detail, true);
            }
            // The rows are redrawn after every reply that reaches the board, whether or not a page
            // was opened.
            board->paging_.reloadRows();
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto board = weak.lock()) hideHud(*board);
        });
}

long VLGroupBuyBoard::numberOfSectionsInTableView(UITableView&) { return 2; }

long VLGroupBuyBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    return section == 0 ? 1 : static_cast<long>(groupListModelArr_.size());
}

std::optional<CGFloat> VLGroupBuyBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) { return kRowHeight; }

std::shared_ptr<UITableViewCell> VLGroupBuyBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                 NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<VLGroupBuyTimeCell>(table.dequeueReusableCellWithIdentifier(kTimeCell));
        if (!cell) cell = std::make_shared<VLGroupBuyTimeCell>(UITableViewCellStyle::Default, kTimeCell);
        // The head cell is filled from the first record, the same one tick counts from.
        if (!groupListModelArr_.empty()) cell->setCellDataWithModell(groupListModelArr_.front());
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<VLGroupGoodsCell>(table.dequeueReusableCellWithIdentifier(kGoodsCell));
    if (!cell) cell = std::make_shared<VLGroupGoodsCell>(UITableViewCellStyle::Default, kGoodsCell);
    // An out-of-range row returns the cell unfilled, with the data and block of its last use.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(groupListModelArr_.size())) return cell;
    auto model = groupListModelArr_[static_cast<std::size_t>(indexPath.row)];
    cell->setCellDataWithModel(model);
    std::weak_ptr<VLGroupBuyBoard> weak = sharedAs<VLGroupBuyBoard>();
    // The block holds the board weakly and the model strongly, so it asks for the record this row
    // showed even if the list changes later.
    cell->groupBuyBlock = [weak, model] {
        if (auto board = weak.lock()) board->getGroupBuyDetailsWith(model->groupID.value_or(""));
    };
    return cell;
}

void VLGroupBuyBoard::tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // The head row opens the first group buy, a list row its own.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(groupListModelArr_.size())) return;
    getGroupBuyDetailsWith(groupListModelArr_[static_cast<std::size_t>(indexPath.row)]->groupID.value_or(""));
}
