#include "Orders/OrderList/VLWaitPayBoard.h"

#include <cstdlib>

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Orders/Checkout/VLCheckoutViews.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/ConfirmOrder/VLOrderAddressCell.h"
#include "Orders/ConfirmOrder/VLPayModeCell.h"
#include "Orders/Order/VLMyAllOrderCell.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "kits/wechat/WXApi.h"
#include "uikit/UINavigationController.h"

namespace {
constexpr CGFloat kAmountWidth = 100;
enum Section : long { AddressSection = 0, LinesSection = 1, PaySection = 2, CouponSection = 3 };
}  // namespace

VLWaitPayBoard::VLWaitPayBoard() : disModel_(std::make_shared<VLDiscountModel>()) {}

void VLWaitPayBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("确认订单");
    view()->setBackgroundColor(orderstyle::pageGrey());
    const auto& screen = VLScreen::share();
    tableView()->setFrame(CGRectMake(0, 0, screen.width(), screen.height() - 100));
    tableView()->setBackgroundColor(orderstyle::pageGrey());
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    bool freight = checkout::chargesFreight(goodPrice_);
    std::string amount = freight ? checkout::amountText(std::strtod(totalPrice_.c_str(), nullptr), goodPrice_)
                                 : "￥" + totalPrice_;
    std::weak_ptr<VLWaitPayBoard> weak = sharedAs<VLWaitPayBoard>();
    auto bar = checkout::addPayBar(*view(), amount, freight, kAmountWidth, [weak] {
        if (auto board = weak.lock()) board->submit();
    });
    priceLabel_ = bar.priceLabel;
    freightLabel_ = bar.freightLabel;
}

void VLWaitPayBoard::submit() {
    WXApi::registerApp(VLAppConfig::sharedInstance().weChatPayAppId(), "韦尔莫");
    if (payMode_ == 0 && !WXApi::isWXAppInstalled()) {
        showError(*this, "您尚未安装微信app");
        return;
    }
    std::weak_ptr<VLWaitPayBoard> weak = sharedAs<VLWaitPayBoard>();
    VLAliPayUtil::reOrderInfo(orderNum_, payMode_, [weak](bool, const std::string& number) {
        auto board = weak.lock();
        if (!board || !board->navigationController()) return;
        auto complete = std::make_shared<VLOrderCompleteBoard>();
        complete->setOrder_ID(number);
        board->navigationController()->pushViewController(complete, true);
    });
}

long VLWaitPayBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    return section == LinesSection ? static_cast<long>(products_.size()) : 1;
}

std::shared_ptr<UITableViewCell> VLWaitPayBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    switch (indexPath.section) {
        case AddressSection: {
            auto cell = std::dynamic_pointer_cast<VLOrderAddressCell>(table.dequeueReusableCellWithIdentifier("index_confirm"));
            if (!cell) cell = std::make_shared<VLOrderAddressCell>("index_confirm");
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
            cell->setDataAddress(address_);
            return cell;
        }
        case LinesSection: {
            auto cell = std::dynamic_pointer_cast<VLMyAllOrderCell>(table.dequeueReusableCellWithIdentifier("index_order"));
            if (!cell) cell = std::make_shared<VLMyAllOrderCell>("index_order", "2");
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
            cell->setProduct(products_[static_cast<std::size_t>(indexPath.row)], nullptr);
            return cell;
        }
        case PaySection: {
            std::weak_ptr<VLWaitPayBoard> weak = sharedAs<VLWaitPayBoard>();
            if (!payCell_)
                payCell_ = std::make_shared<VLPayModeCell>("index_pay", "1", false, [weak](long index, const std::string&) {
                    if (auto board = weak.lock()) board->payMode_ = static_cast<std::uint64_t>(index);
                });
            payCell_->setPayBoard(sharedAs<UIViewController>());
            return payCell_;
        }
        default: {
            if (disModel_ && !disModel_->price.value_or("").empty()) {
                auto cell = std::dynamic_pointer_cast<HPDiscountCell>(table.dequeueReusableCellWithIdentifier("index_discountlist"));
                if (!cell) cell = std::make_shared<HPDiscountCell>("index_discountlist", "5");
                cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
                disModel_->isSelected = true;
                cell->setDataDiscount(disModel_);
                return cell;
            }
            auto cell = table.dequeueReusableCellWithIdentifier("index_noDis");
            return cell ? cell : std::make_shared<VLNoDisCell>("index_noDis");
        }
    }
}

std::optional<CGFloat> VLWaitPayBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    switch (indexPath.section) {
        case AddressSection: return VLOrderAddressCell::kRowHeight;
        case LinesSection: return 120;
        case PaySection: return 115;
        default: return HPDiscountCell::kRowHeight;
    }
}

std::optional<CGFloat> VLWaitPayBoard::tableViewHeightForHeaderInSection(UITableView&, long section) {
    switch (section) {
        case AddressSection: return 0;
        case LinesSection: return 10;
        case PaySection: return 40;
        default: return 50;
    }
}

std::optional<CGFloat> VLWaitPayBoard::tableViewHeightForFooterInSection(UITableView&, long section) {
    return section == LinesSection ? 10 : 0;
}

std::shared_ptr<UIView> VLWaitPayBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
    switch (section) {
        case AddressSection: return nullptr;
        case LinesSection: return checkout::greyBand(10);
        case PaySection: return checkout::titledBand("已付款", "支付方式", 40, 0, UIColor::lightGrayColor());
        default: return checkout::titledBand("discountOrder", "抵用券", 50, 10, UIColor::lightGrayColor());
    }
}

std::shared_ptr<UIView> VLWaitPayBoard::tableViewViewForFooterInSection(UITableView&, long section) {
    return section == LinesSection ? checkout::greyBand(10) : nullptr;
}
