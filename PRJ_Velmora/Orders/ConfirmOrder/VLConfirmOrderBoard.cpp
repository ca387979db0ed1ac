/*
 * Runs the confirm-order screen. On load it takes the user's default address, watches for address
 * edits, builds the pay bar from the goods total and asks the server for the coupons usable on
 * that total. Tapping the coupon band opens or closes the coupon list, whose rows select at most
 * one coupon, and each choice recomputes the bar's amount through showAmount. Tapping the address
 * row pushes the address list, which sends its pick back through a block. submit checks the
 * address and WeChat, then passes address, goods, pay mode and chosen coupon to
 * VLAliPayUtil::getOrderInfo and opens the result page with the order number it returns.
 */
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"

#include <cstdlib>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLAmount.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Orders/Address/VLAddressBoard.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Address/VLEntity.h"
#include "Orders/Checkout/VLCheckoutViews.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/ConfirmOrder/VLOrderAddressCell.h"
#include "Orders/Order/VLProduct.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {
constexpr CGFloat kAmountWidth = 120;
}  // namespace

// totalPrice_ must already hold the goods total when the view loads, because submitView and
// postOrderTicket both read it here.
void VLConfirmOrderBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    discountArray_.clear();
    addressModel_ = FKUser::sharedInstance()->address();
    // Address edits arrive as DONE_CHANGE notifications and are handled in handleNotification.
    observeNotification(sharedAs<NSObject>(), VLAddressBoard::DONE_CHANGE());
    submitView();
    postOrderTicket();
}

void VLConfirmOrderBoard::handleNotification(const NSNotification& notification) {
    // Other notifications are ignored, and so is any change made while there is no address or the
    // address has id 0, since such an address cannot be matched.
    if (notification.name() != VLAddressBoard::DONE_CHANGE() || !addressModel_ || addressModel_->addrId() == 0) return;
    std::shared_ptr<VLAddressModel> current;
    // The last element with the same id wins; if none matches, the user's default address is used
    // in its place.
    for (const Value& element : notification.object().elements()) {
        auto address = element.objectAs<VLAddressModel>();
        if (address && address->addrId() == addressModel_->addrId()) current = address;
    }
    addressModel_ = current ? current : FKUser::sharedInstance()->address();
    reloadData();
}

void VLConfirmOrderBoard::submitView() {
    // Under freight the amount is formatted with 10 added ("150" is shown as amountText of 160);
    // otherwise the total's own text follows "￥" unformatted ("250" shows "￥250").
    std::string initial = checkout::chargesFreight(totalPrice_)
                              ? checkout::amountText(amountOf(totalPrice_), totalPrice_)
                              : "￥" + totalPrice_;
    layOutCheckout(initial, checkout::chargesFreight(totalPrice_), kAmountWidth);
}

void VLConfirmOrderBoard::showAmount(const std::shared_ptr<VLDiscountModel>& coupon) {
    checkout::PayBar bar{priceLabel_, freightLabel_};
    // With no coupon the bar goes back to the same text submitView first showed.
    if (!coupon) {
        std::string initial = checkout::chargesFreight(totalPrice_)
                                  ? checkout::amountText(amountOf(totalPrice_), totalPrice_)
                                  : "￥" + totalPrice_;
        checkout::setAmount(bar, initial, kAmountWidth);
        return;
    }
    // Freight still follows the undiscounted total: a "250" total with a 60 coupon gives 190 with
    // no freight added, because amountText checks totalPrice_.
    double amount = amountOf(totalPrice_) - amountOf(coupon->price.value_or(""));
    checkout::setAmount(bar, checkout::amountText(amount, totalPrice_), kAmountWidth);
}

void VLConfirmOrderBoard::postOrderTicket() {
    std::weak_ptr<VLConfirmOrderBoard> weak = sharedAs<VLConfirmOrderBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().orderApiBase() + "Order/OrderTicket",
        Value::dictionary({{"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
                           {"OrderFee", Value(totalPrice_)}}),
        [weak](const Value& reply) {
            auto board = weak.lock();
            // The reply code is compared as text; any code other than "200" leaves the coupon list
            // unchanged and shows nothing.
            if (!board || asNSString(reply["Code"]).text() != "200") return;
            Value data = reply["Data"];
            if (!data.isArray()) return;
            // Each good reply replaces the list; invalid entries are skipped.
            board->discountArray_.clear();
            for (std::size_t i = 0; i < data.count(); ++i) {
                auto coupon = VLDiscountModel::modelDiscountReceiveDic(data[i]);
                if (!coupon) continue;
                // discountModel_ ends as the last valid coupon and carries the list's isOpen flag;
                // a reply with no valid coupons leaves it as it was.
                board->discountModel_ = coupon;
                board->discountArray_.push_back(coupon);
            }
            board->reloadData();
        },
        [weak](const std::shared_ptr<NSError>&) {
            // A failed request only shows an error; the coupon list is left as it was.
            if (auto board = weak.lock()) showError(*board, "请求超时或错误");
        });
}

void VLConfirmOrderBoard::buttonSelectArray() {
    // Clears every coupon's tick and redraws; selectIndex_ and the amount on the bar are left as
    // they were.
    for (auto& coupon : discountArray_) coupon->isSelected = false;
    reloadData();
}

void VLConfirmOrderBoard::toggleCoupons() {
    // Closing always works; opening needs both a non-empty list and discountModel_; otherwise an
    // error is shown and nothing opens.
    if (discountModel_ && discountModel_->isOpen) {
        discountModel_->isOpen = false;
    } else if (!discountArray_.empty() && discountModel_) {
        discountModel_->isOpen = true;
    } else {
        showError(*this, "没有可用的优惠券");
    }
    // Only the coupon section reloads, which refreshes both its row count and the arrow in its
    // band.
    tableView()->reloadSections({CouponSection}, UITableViewRowAnimation::Automatic);
    // On opening, the first coupon is scrolled to the top of the table.
    if (discountModel_ && discountModel_->isOpen && !discountArray_.empty())
        tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, CouponSection), UITableViewScrollPosition::Top,
                                            true);
}

void VLConfirmOrderBoard::couponTapped(long row, const std::shared_ptr<VLDiscountModel>& coupon) {
    // Tapping the same row again toggles it, and a deselect brings back the no-coupon amount;
    // tapping a different row clears all the others first, so at most one coupon stays selected.
    if (row == selectIndex_) {
        coupon->isSelected = !coupon->isSelected;
        showAmount(coupon->isSelected ? coupon : nullptr);
    } else {
        for (auto& other : discountArray_) other->isSelected = false;
        coupon->isSelected = true;
        showAmount(coupon);
    }
    selectIndex_ = row;
    reloadData();
}

void VLConfirmOrderBoard::submit() {
    // The address must have a province with a name; otherwise submitting stops with an error.
    if (!addressModel_ || !addressModel_->province() || addressModel_->province()->name().empty()) {
        showError(*this, "请选择收货地址！");
        return;
    }
    if (!weChatPayReady()) return;
    std::shared_ptr<VLDiscountModel> chosen;
    // The last selected coupon wins; couponTapped keeps at most one selected.
    for (auto& coupon : discountArray_)
        if (coupon->isSelected) chosen = coupon;
    std::weak_ptr<VLConfirmOrderBoard> weak = sharedAs<VLConfirmOrderBoard>();
    // The success flag is ignored, so the result page opens with whatever number comes back.
    VLAliPayUtil::getOrderInfo(addressModel_, products_, payMode_, chosen, [weak](bool, const std::string& number) {
        if (auto board = weak.lock()) board->openOrderComplete(number);
    });
}

long VLConfirmOrderBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    switch (section) {
        case AddressSection: return 1;
        case LinesSection: return static_cast<long>(products_.size());
        case PaySection: return 1;
        // Coupon rows exist only while the list is open, so the coupon branch below only sees rows
        // inside discountArray_.
        default: return discountModel_ && discountModel_->isOpen ? static_cast<long>(discountArray_.size()) : 0;
    }
}

std::shared_ptr<UITableViewCell> VLConfirmOrderBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                     NSIndexPath indexPath) {
    const CGFloat width = VLScreen::share().width();
    std::weak_ptr<VLConfirmOrderBoard> weak = sharedAs<VLConfirmOrderBoard>();
    switch (indexPath.section) {
        case AddressSection: {
            // A named address gets the address cell; otherwise a placeholder row invites the user
            // to pick one.
            if (addressModel_ && !addressModel_->name().empty()) {
                auto cell = std::dynamic_pointer_cast<VLOrderAddressCell>(table.dequeueReusableCellWithIdentifier("index_confirm"));
                if (!cell) cell = std::make_shared<VLOrderAddressCell>("index_confirm");
                cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
                cell->setDataAddress(addressModel_);
                return cell;
            }
            auto cell = table.dequeueReusableCellWithIdentifier("index_address");
            // A reused placeholder already has its label and stripe, so it is returned as it is.
            if (cell) return cell;
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "index_address");
            cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
            auto label = std::make_shared<UILabel>(CGRectMake(15, 0, 150, 85));
            label->setText("请选择收货地址");
            label->setFont(UIFont::systemFontOfSize(16));
            label->setTextColor(UIColor::blackColor());
            cell->contentView()->addSubview(label);
            // The stripe runs 8 points tall, starting 16 points above the bottom of the address
            // row's height.
            auto stripe = std::make_shared<UIImageView>(CGRectMake(0, VLOrderAddressCell::kRowHeight - 16, width, 8));
            stripe->setImage(UIImage::imageNamed("addressLine"));
            stripe->setBackgroundColor(orderstyle::lineGrey());
            cell->contentView()->addSubview(stripe);
            return cell;
        }
        case LinesSection: return lineCell(table, indexPath.row);
        case PaySection: return payModeCell("2", isFromGroupBuy_);
        default: {
            auto cell = std::dynamic_pointer_cast<HPDiscountCell>(table.dequeueReusableCellWithIdentifier("index_discountlist"));
            if (!cell) cell = std::make_shared<HPDiscountCell>("index_discountlist", "5");
            auto coupon = discountArray_[static_cast<std::size_t>(indexPath.row)];
            cell->setDataDiscount(coupon);
            long row = indexPath.row;
            // Row and coupon are captured when the row is built; a tap passes them to
            // couponTapped.
            cell->initSelectButtonBlock([weak, row, coupon](UIButton&) {
                if (auto board = weak.lock()) board->couponTapped(row, coupon);
            });
            return cell;
        }
    }
}

std::optional<CGFloat> VLConfirmOrderBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    switch (indexPath.section) {
        case AddressSection: return VLOrderAddressCell::kRowHeight;
        case LinesSection: return kLineRowHeight;
        // A fixed height for the single pay-mode row.
        case PaySection: return 165;
        default: return HPDiscountCell::kRowHeight;
    }
}

std::optional<CGFloat> VLConfirmOrderBoard::tableViewHeightForHeaderInSection(UITableView& table, long section) {
    // 60 matches the band built below; the other sections use the shared heights.
    return section == CouponSection ? 60 : VLCheckoutBoard::tableViewHeightForHeaderInSection(table, section);
}

// The coupon band opens and closes the list of coupons.
std::shared_ptr<UIView> VLConfirmOrderBoard::tableViewViewForHeaderInSection(UITableView& table, long section) {
    if (section != CouponSection) return VLCheckoutBoard::tableViewViewForHeaderInSection(table, section);
    const CGFloat width = VLScreen::share().width();
    // whiteTop 10 puts the white strip at 10 to 50; the arrow sits at y 27 inside it, and the
    // toggle covers the same 10 to 50.
    auto band = checkout::titledBand("discountOrder", "选择抵用券", 60, 10, UIColor::darkGrayColor());
    bool open = discountModel_ && discountModel_->isOpen;
    auto arrow = std::make_shared<UIImageView>(CGRectMake(width - 25, 10 + 17, 12, 7));
    arrow->setImage(UIImage::imageNamed(open ? "收回列表" : "列表下拉"));
    // The image, chosen by the open state, is drawn turned half a turn.
    arrow->setTransform(CGAffineTransformMakeRotation(M_PI));
    band->addSubview(arrow);
    auto toggle = UIButton::buttonWithType(UIButtonType::Custom);
    toggle->setFrame(CGRectMake(0, 10, width, 40));
    toggle->setBackgroundColor(UIColor::clearColor());
    toggle->setAccessibilityIdentifier("CouponSectionToggle");
    std::weak_ptr<VLConfirmOrderBoard> weak = sharedAs<VLConfirmOrderBoard>();
    toggle->addTarget(toggle.get(), [weak](UIControl&) {
        if (auto board = weak.lock()) board->toggleCoupons();
    }, UIControlEventTouchUpInside);
    band->addSubview(toggle);
    return band;
}

void VLConfirmOrderBoard::tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // Only the address row reacts to a tap, and only when there is a navigation controller to push
    // onto.
    if (indexPath.section != AddressSection || !navigationController()) return;
    auto list = std::make_shared<VLAddressBoard>();
    navigationController()->pushViewController(list, true);
    std::weak_ptr<VLConfirmOrderBoard> weak = sharedAs<VLConfirmOrderBoard>();
    // The block is set after the push; a pick replaces the address and redraws the table, while
    // the amount on the bar is left as it was.
    list->setAddressChoisedBlock([weak](const std::shared_ptr<VLAddressModel>& address) {
        if (auto board = weak.lock()) {
            board->addressModel_ = address;
            board->reloadData();
        }
    });
}
