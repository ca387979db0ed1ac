/*
 * Pays again for an existing order that is awaiting payment. It shows the stored address, lines,
 * pay choice and coupon in the checkout layout it inherits. submit asks for fresh payment data for
 * the same order number. The setters must run before the board loads, because viewDidLoad reads
 * the prices only once.
 */
#include "Orders/OrderList/VLWaitPayBoard.h"

#include <cstdlib>

#include "Orders/Checkout/VLCheckoutViews.h"
#include "Orders/ConfirmOrder/VLOrderAddressCell.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "uikit/graphics/UIColor.h"

namespace {
constexpr CGFloat kWaitPayAmountWidth = 100;
}  // namespace

// An empty coupon model by default, so the coupon section shows the no-coupon row until
// setDisModel supplies one.
VLWaitPayBoard::VLWaitPayBoard() : disModel_(std::make_shared<VLDiscountModel>()) {}

void VLWaitPayBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    // Freight depends on the goods price alone. When freight is charged, the amount text is built
    // from the parsed total and the goods price; otherwise the stored total is shown as it is.
    bool freight = checkout::chargesFreight(goodPrice_);
    std::string amount = freight ? checkout::amountText(std::strtod(totalPrice_.c_str(), nullptr), goodPrice_)
                                 : "￥" + totalPrice_;
    layOutCheckout(amount, freight, kWaitPayAmountWidth);
}

void VLWaitPayBoard::submit() {
    // Nothing is sent while weChatPayReady reports false.
    if (!weChatPayReady()) return;
    std::weak_ptr<VLWaitPayBoard> weak = sharedAs<VLWaitPayBoard>();
    // Weak, so a board popped before the reply is not kept alive. An empty order number sends
    // nothing. The block runs only for pay modes other than Alipay and WeChat, as
    // orderPayReplyHandler decides.
    VLAliPayUtil::reOrderInfo(orderNum_, payMode_, [weak](bool, const std::string& number) {
        if (auto board = weak.lock()) board->openOrderComplete(number);
    });
}

long VLWaitPayBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    // The lines section has one row per product; every other section has one row.
    return section == LinesSection ? static_cast<long>(products_.size()) : 1;
}

std::shared_ptr<UITableViewCell> VLWaitPayBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    switch (indexPath.section) {
        case AddressSection: {
            auto cell = std::dynamic_pointer_cast<VLOrderAddressCell>(table.dequeueReusableCellWithIdentifier("index_confirm"));
            // A reused cell of another type fails the cast and is replaced by a new address cell.
            if (!cell) cell = std::make_shared<VLOrderAddressCell>("index_confirm");
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
            cell->setDataAddress(address_);
            return cell;
        }
        case LinesSection: {
            auto cell = lineCell(table, indexPath.row);
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
            return cell;
        }
        case PaySection: return payModeCell("1", false);
        default: {
            // A coupon with a price is shown, marked as selected. A null model or an empty price
            // falls through to the no-coupon row.
            if (disModel_ && !disModel_->price.value_or("").empty()) {
                auto cell = std::dynamic_pointer_cast<HPDiscountCell>(table.dequeueReusableCellWithIdentifier("index_discountlist"));
                if (!cell) cell = std::make_shared<HPDiscountCell>("index_discountlist", "5");
                cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
                disModel_->isSelected = true;
                cell->setDataDiscount(disModel_);
                return cell;
            }
            auto cell = table.dequeueReusableCellWithIdentifier("index_noDis");
            // Any reused cell under "index_noDis" is returned as it is.
            return cell ? cell : std::make_shared<VLNoDisCell>("index_noDis");
        }
    }
}

std::optional<CGFloat> VLWaitPayBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    switch (indexPath.section) {
        case AddressSection: return VLOrderAddressCell::kRowHeight;
        case LinesSection: return kLineRowHeight;
        // The pay-mode section is 115 high; any section past it takes the discount cell's height.
        case PaySection: return 115;
        default: return HPDiscountCell::kRowHeight;
    }
}

std::optional<CGFloat> VLWaitPayBoard::tableViewHeightForHeaderInSection(UITableView& table, long section) {
    // Only the coupon section gets its own 50-point titled band; the other sections keep the
    // checkout layout's headers.
    return section == CouponSection ? 50 : VLCheckoutBoard::tableViewHeightForHeaderInSection(table, section);
}

std::shared_ptr<UIView> VLWaitPayBoard::tableViewViewForHeaderInSection(UITableView& table, long section) {
    if (section != CouponSection) return VLCheckoutBoard::tableViewViewForHeaderInSection(table, section);
    return checkout::titledBand("discountOrder", "抵用券", 50, 10, UIColor::lightGrayColor());
}
