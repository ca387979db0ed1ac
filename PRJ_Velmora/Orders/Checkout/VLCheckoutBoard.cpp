/*
 * Implements the parts both checkout boards share. layOutCheckout sizes the table and builds the
 * pay bar, keeping its two labels so a subclass can later change the amount through
 * checkout::setAmount. lineCell and payModeCell supply the goods and pay-mode rows. weChatPayReady
 * gates submission, and openOrderComplete pushes the result page. Closures kept by the pay bar and
 * the pay-mode cell hold the board weakly, so a tap or pick that arrives after the board has gone
 * does nothing.
 */
#include "Orders/Checkout/VLCheckoutBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Orders/Checkout/VLCheckoutViews.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/ConfirmOrder/VLPayModeCell.h"
#include "Orders/Order/VLMyAllOrderCell.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "kits/wechat/WXApi.h"
#include "uikit/UINavigationController.h"

void VLCheckoutBoard::layOutCheckout(const std::string& amount, bool freight, CGFloat amountWidthLimit) {
    setTitle("确认订单");
    view()->setBackgroundColor(orderstyle::pageGrey());
    const auto& screen = VLScreen::share();
    // The table stops 100 points above the screen bottom, leaving room for the note band and the
    // pay bar that addPayBar stacks there, each 50 tall.
    tableView()->setFrame(CGRectMake(0, 0, screen.width(), screen.height() - 100));
    tableView()->setBackgroundColor(orderstyle::pageGrey());
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The submit closure lives in a button inside this board's view; capturing weakly avoids a
    // cycle, and the tap is ignored once the board is released.
    std::weak_ptr<VLCheckoutBoard> weak = sharedAs<VLCheckoutBoard>();
    auto bar = checkout::addPayBar(*view(), amount, freight, amountWidthLimit, [weak] {
        if (auto board = weak.lock()) board->submit();
    });
    // Kept so a subclass's later amount changes can resize these same labels.
    priceLabel_ = bar.priceLabel;
    freightLabel_ = bar.freightLabel;
}

std::shared_ptr<UITableViewCell> VLCheckoutBoard::lineCell(UITableView& table, long row) {
    auto cell = std::dynamic_pointer_cast<VLMyAllOrderCell>(table.dequeueReusableCellWithIdentifier("index_order"));
    if (!cell) cell = std::make_shared<VLMyAllOrderCell>("index_order", "2");
    // The row must lie inside products_; the subclass's row count for this section is
    // products_.size(), which keeps it in range.
    cell->setProduct(products_[static_cast<std::size_t>(row)], nullptr);
    return cell;
}

std::shared_ptr<UITableViewCell> VLCheckoutBoard::payModeCell(const std::string& orderType, bool isFromGroupBuy) {
    std::weak_ptr<VLCheckoutBoard> weak = sharedAs<VLCheckoutBoard>();
    // Built once and then reused, so the orderType and isFromGroupBuy of later calls have no
    // effect.
    if (!payCell_)
        payCell_ = std::make_shared<VLPayModeCell>("index_pay", orderType, isFromGroupBuy,
                                                   [weak](long index, const std::string&) {
                                                       // The picked index becomes payMode_, read by
                                                       // weChatPayReady and passed on at submit.
                                                       if (auto board = weak.lock())
                                                           board->payMode_ = static_cast<std::uint64_t>(index);
                                                   });
    // Re-set on every call, so the cell always points at this board.
    payCell_->setPayBoard(sharedAs<UIViewController>());
    return payCell_;
}

bool VLCheckoutBoard::weChatPayReady() {
    // Registration happens on every check, before the pay mode is looked at.
    WXApi::registerApp(VLAppConfig::sharedInstance().weChatPayAppId(), "韦尔莫");
    // Only pay mode 0 needs the WeChat app; every other mode passes even when WeChat is missing.
    if (payMode_ == 0 && !WXApi::isWXAppInstalled()) {
        showError(*this, "您尚未安装微信app");
        return false;
    }
    return true;
}

void VLCheckoutBoard::openOrderComplete(const std::string& orderNumber) {
    auto nav = navigationController();
    // Without a navigation controller the result page is silently not shown.
    if (!nav) return;
    auto complete = std::make_shared<VLOrderCompleteBoard>();
    complete->setOrder_ID(orderNumber);
    nav->pushViewController(complete, true);
}

std::optional<CGFloat> VLCheckoutBoard::tableViewHeightForHeaderInSection(UITableView&, long section) {
    switch (section) {
        case AddressSection: return 0;
        case LinesSection: return 10;
        case PaySection: return 40;
        // Covers the coupon section too, so that height comes from the subclass's override.
        default: return std::nullopt;
    }
}

std::shared_ptr<UIView> VLCheckoutBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
    switch (section) {
        case LinesSection: return checkout::greyBand(10);
        case PaySection: return checkout::titledBand("已付款", "支付方式", 40, 0, UIColor::lightGrayColor());
        default: return nullptr;
    }
}

std::optional<CGFloat> VLCheckoutBoard::tableViewHeightForFooterInSection(UITableView&, long section) {
    // A 10-point grey strip closes the goods lines; every other section has no footer.
    return section == LinesSection ? 10 : 0;
}

std::shared_ptr<UIView> VLCheckoutBoard::tableViewViewForFooterInSection(UITableView&, long section) {
    return section == LinesSection ? checkout::greyBand(10) : nullptr;
}
