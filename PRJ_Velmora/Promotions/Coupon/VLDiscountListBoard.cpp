/*
 * Loads one kind of coupon list and lets the customer claim coupons from the receivable kind.
 * kind_ and isReceivable decide the request fields, whether the request is signed, which model
 * parser runs and which cell type the rows use. viewDidLoad attaches the paging helper, which
 * calls getDataDiscount; replies go through takePage into discountArray_ and back to the helper. A
 * claim runs claim, then getTicket, which marks the model received and has the helper reload the
 * rows.
 */
#include "Promotions/Coupon/VLDiscountListBoard.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

namespace {

// The same user id that claim tests for 0, sent as a string.
Value couponListCustomerNumber() { return Value(std::to_string(FKUser::sharedInstance()->userid())); }

}  // namespace

void VLDiscountListBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    discountArray_.clear();
    // The rules to collect come as one page.
    paging_.attach(*this, {.firstPage = 1, .pageSize = kPageSize, .loadsMore = !isReceivable()},
                   [this](std::int64_t page) { getDataDiscount(static_cast<long>(page)); });
    // The first request starts as soon as the view loads.
    paging_.loadFirstPage();
}

void VLDiscountListBoard::getDataDiscount(long page) {
    // takePage hides this HUD on any reply; on a network failure an error replaces it.
    showLoadingWithStatus(*this, "拼命加载中...");
    std::vector<DictionaryEntry> fields;
    fields.reserve(4);
    fields.emplace_back("CusNo", couponListCustomerNumber());
    // The receivable list asks only for unreceived rules, with no paging fields; every other kind
    // sends page, size and its ticket state.
    if (isReceivable()) {
        fields.emplace_back("IsReceived", Value("0"));
    } else {
        fields.emplace_back("PageNo", Value(static_cast<std::int64_t>(page)));
        fields.emplace_back("Num", Value(static_cast<std::int64_t>(kPageSize)));
        fields.emplace_back("TicketState", Value(kind_.ticketState));
    }
    Value parameters = Value::mutableDictionary(std::move(fields));
    // Signed kinds wrap the fields with QNEncryption keyed by the path with a leading slash, the
    // same way getTicket signs its own request.
    if (kind_.signedRequest) parameters = QNEncryption::encryption(parameters, std::string("/") + kind_.path);
    std::weak_ptr<VLDiscountListBoard> weak = sharedAs<VLDiscountListBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + kind_.path, parameters,
        [weak, page](const Value& reply) {
            if (auto board = weak.lock()) board->takePage(reply, page);
        },
        [weak, page](const std::shared_ptr<NSError>&) {
            // The list stays as it was; the control stops so the user can try again.
            auto board = weak.lock();
            if (!board) return;
            showError(*board, "加载失败");
            board->paging_.pageFailed(page);
        });
}

void VLDiscountListBoard::takePage(const Value& reply, long page) {
    hideHud(*this);
    if (asNSString(reply["Code"]).text() != "200") {
        // A refusal empties the list; a pull-down starts it again.
        discountArray_.clear();
        paging_.pageFailed(page);
        return;
    }
    Value data = reply["Data"];
    // An absent or null Data counts as an empty page; anything else goes through asNSArray.
    Value items = data.isAbsent() || data.isNull() ? Value::array() : asNSArray(data);
    // Page 1 clears the list only after a successful reply.
    if (page == 1) discountArray_.clear();
    // pageArrived gets the raw item count, so 5 rules of which the customer holds 2 show 3 rows
    // but report 5.
    for (auto& item : items.elements()) {
        auto coupon = isReceivable() ? VLDiscountModel::modelDiscountReceiveDic(item)
                                     : VLDiscountModel::modelDiscountDic(item);
        // Rules the customer holds already are not offered again.
        if (coupon && !(isReceivable() && coupon->isReceived)) discountArray_.push_back(coupon);
    }
    paging_.pageArrived(page, items.count());
}

void VLDiscountListBoard::claim(long row) {
    // A user id of 0 opens the login board and claims nothing.
    if (FKUser::sharedInstance()->userid() == 0) {
        QNLoginBoard::pushLoginBoard(sharedAs<VLDiscountListBoard>(), nullptr);
        return;
    }
    // A row outside the current list is ignored, as when a reload shortened it after the cell's
    // block was set.
    if (row < 0 || row >= static_cast<long>(discountArray_.size())) return;
    auto coupon = discountArray_[static_cast<std::size_t>(row)];
    // A coupon without a ticketRuleID is claimed with an empty rule id.
    getTicket(coupon->ticketRuleID.value_or(""), coupon);
}

void VLDiscountListBoard::getTicket(const std::string& ruleId, const std::shared_ptr<VLDiscountModel>& coupon) {
    showLoadingWithStatus(*this, "正在领取，请稍后！");
    Value parameters = Value::mutableDictionary({{"CusNo", couponListCustomerNumber()}, {"TicketRuleID", Value(ruleId)}});
    std::weak_ptr<VLDiscountListBoard> weak = sharedAs<VLDiscountListBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Activity/GetTicket",
        QNEncryption::encryption(parameters, "/Activity/GetTicket"),
        [weak, coupon](const Value& reply) {
            auto board = weak.lock();
            if (!board) return;
            // The server's message is shown on both outcomes.
            auto message = asNSString(reply["Message"]).text();
            if (asNSString(reply["Code"]).text() != "200") {
                showError(*board, message);
                return;
            }
            // The flag flips only while the board is alive; the reload then shows the received
            // title and stamp, and the row stays until the next load filters it out.
            coupon->isReceived = true;
            showSuccess(*board, message);
            board->paging_.reloadRows();
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto board = weak.lock()) showError(*board, "加载失败");
        });
}

long VLDiscountListBoard::tableViewNumberOfRowsInSection(UITableView&, long) {
    return static_cast<long>(discountArray_.size());
}

std::optional<CGFloat> VLDiscountListBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    // Every row has the cell's fixed height of 90.
    return HPDiscountCell::kRowHeight;
}

std::shared_ptr<UITableViewCell> VLDiscountListBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                     NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<HPDiscountCell>(table.dequeueReusableCellWithIdentifier("index_discount"));
    if (!cell) {
        // The cell's shape comes from kind_.cellType at creation; every cell in this table has the
        // same kind, so a reused cell already has the right shape.
        cell = std::make_shared<HPDiscountCell>("index_discount", kind_.cellType);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    // A row outside the list gets the cell back unfilled.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(discountArray_.size())) return cell;
    cell->setDataDiscount(discountArray_[static_cast<std::size_t>(indexPath.row)]);
    // Only the receivable list sets the claim block; it captures the row by value, so it claims
    // the row the cell was last filled for.
    if (isReceivable()) {
        std::weak_ptr<VLDiscountListBoard> weak = sharedAs<VLDiscountListBoard>();
        long row = indexPath.row;
        cell->initDiscountButtonBlock([weak, row](UIButton&) {
            if (auto board = weak.lock()) board->claim(row);
        });
    }
    return cell;
}
