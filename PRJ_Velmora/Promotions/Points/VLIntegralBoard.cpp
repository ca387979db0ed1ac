/*
 * Drives the points page's table. viewDidLoad hooks VLListPaging to getIntegralListDataWithIndex
 * and asks for the first page; each request posts the user's number and the page, and takePage
 * appends the parsed lines and reports to the pager. Section 0 is the header cell; section 1 holds
 * the bill lines plus a closing strip, or a single empty-bill cell.
 */
#include "Promotions/Points/VLIntegralBoard.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Promotions/Points/IntegralListModel.h"
#include "Promotions/Points/VLIntegralCells.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

void VLIntegralBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("积分中心");
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    integralListArr_.clear();
    integralListArr_.reserve(kPageSize);
    // Pages count from 1, matching takePage's clearing of the list on page 1.
    paging_.attach(*this, {.firstPage = 1, .pageSize = kPageSize},
                   [this](std::int64_t page) { getIntegralListDataWithIndex(static_cast<long>(page)); });
    paging_.loadFirstPage();
}

void VLIntegralBoard::getIntegralListDataWithIndex(long page) {
    showLoadingWithStatus(*this, "加载中");
    // Num is sent as a fixed 10, the same as the kPageSize the pager was given.
    Value parameters = Value::mutableDictionary({{"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
                                                 {"PageNo", Value(std::to_string(page))},
                                                 {"Num", Value("10")}});
    // The callbacks hold the board weakly, so a reply that comes after the board is gone does
    // nothing.
    std::weak_ptr<VLIntegralBoard> weak = sharedAs<VLIntegralBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Account/CusPointList", parameters,
        [weak, page](const Value& reply) {
            if (auto board = weak.lock()) board->takePage(reply, page);
        },
        [weak, page](const std::shared_ptr<NSError>&) {
            auto board = weak.lock();
            if (!board) return;
            hideHud(*board);
            // A network failure only tells the pager this page failed, without the complete flag
            // that takePage sets.
            board->paging_.pageFailed(page);
        });
}

void VLIntegralBoard::takePage(const Value& reply, long page) {
    hideHud(*this);
    if (asNSString(reply["Code"]).text() != "200") {
        // The bill keeps what it had and says it is complete.
        paging_.pageFailed(page, true);
        return;
    }
    // Clearing only after a successful reply keeps the old list on screen when a refresh fails.
    if (page == 1) integralListArr_.clear();
    Value data = reply["Data"];
    // Absent or null data counts as an empty page; any other data goes through asNSArray.
    Value items = data.isAbsent() || data.isNull() ? Value::array() : asNSArray(data);
    for (auto& item : items.elements())
        if (auto line = IntegralListModel::ModesDataWithDic(item)) integralListArr_.push_back(line);
    // The pager gets the count of records sent, including any non-dictionary ones dropped above.
    paging_.pageArrived(page, items.count());
}

long VLIntegralBoard::numberOfSectionsInTableView(UITableView&) { return 2; }

long VLIntegralBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    // With no lines, section 1 still has one row, the empty-bill cell; otherwise the extra last
    // row is the closing strip.
    if (section == 0 || integralListArr_.empty()) return 1;
    return static_cast<long>(integralListArr_.size()) + 1;
}

std::optional<CGFloat> VLIntegralBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const CGFloat width = VLScreen::share().width();
    // The header is its picture's height plus 97, where its bill heading ends: 375 × 1.6 + 97 =
    // 697 on a 375 wide screen.
    if (indexPath.section == 0) return width * integralHeaderFactor(width) + 97;
    if (integralListArr_.empty()) return 40;
    // Lines are 30 high, the closing strip's row 20 and the empty-bill row 40.
    return indexPath.row < static_cast<long>(integralListArr_.size()) ? 30 : 20;
}

std::shared_ptr<UITableViewCell> VLIntegralBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                               NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<VLIntegralHeadCell>(table.dequeueReusableCellWithIdentifier("integralHeader"));
        if (!cell) cell = std::make_shared<VLIntegralHeadCell>("integralHeader");
        // The header reads the signed-in user each time it is shown.
        cell->setDataWithUserData();
        return cell;
    }
    if (integralListArr_.empty()) {
        auto cell = table.dequeueReusableCellWithIdentifier("index_noList");
        return cell ? cell : std::make_shared<VLNoArrayCell>("index_noList");
    }
    if (indexPath.row >= static_cast<long>(integralListArr_.size())) {
        auto cell = table.dequeueReusableCellWithIdentifier("index_integralImage");
        return cell ? cell : std::make_shared<VLIntegralViewCell>("index_integralImage");
    }
    auto cell = std::dynamic_pointer_cast<VLIntegralListCell>(table.dequeueReusableCellWithIdentifier("integralList"));
    if (!cell) cell = std::make_shared<VLIntegralListCell>("integralList");
    cell->setDataWithModel(integralListArr_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}
