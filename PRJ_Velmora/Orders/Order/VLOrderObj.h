#pragma once
// An order as the server keeps it: number, state, shipped flag, creation time, coupon,
// goods lines, delivery address and logistics page. Only the server changes an order's
// state; the app reads states from the order list.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NSError.h"

class UIImage;
class VLAddressModel;
class VLDiscountModel;
class VLProduct;

enum VLOrderState : std::int64_t {
    VLOrderStatePaid = 0,
    VLOrderStateCashOnDelivery = 1,
    VLOrderStateInvalid = 2,
    VLOrderStateAwaitingPayment = 3,
};

enum VLPayMode : std::uint64_t { VLPayModeWeChat = 0, VLPayModeAlipay = 1, VLPayModeCashOnDelivery = 2 };

// The text a pay mode is sent as (PayMode): "微信", "支付宝", "货到付款", any other "位置".
std::string payModeText(std::uint64_t payMode);

class VLOrderObj : public NSObject {
public:
    using OrdersBlock = std::function<void(const std::vector<std::shared_ptr<VLOrderObj>>& orders)>;
    using FailureBlock = std::function<void(const std::shared_ptr<NSError>& error)>;

    std::string className() const override { return "VLOrderObj"; }

    // One page (from 0) of the signed-in user's orders, ten a page: with isFinished the
    // paid ones only, otherwise all.
    static void ordersReq(std::int64_t page, bool isFinished, OrdersBlock success, FailureBlock failure);
    // An order record of the order list; fields the record lacks read as empty or 0.
    static std::shared_ptr<VLOrderObj> orderObjFromDic(const Value& record);
    // A line of an order record's OrderDetail; nothing for anything but a dictionary.
    static std::shared_ptr<VLProduct> orderLineFromDic(const Value& record);

    // "已付款", "货到付款", "订单已失效", "待付款"; nothing for any other state.
    static std::optional<std::string> descByState(std::int64_t state);
    // The image named as the state's text; nothing for any other state.
    static std::shared_ptr<UIImage> imageByState(std::int64_t state);

    std::string orderNo;
    std::int64_t orderState = 0;  // a VLOrderState
    std::int64_t issend = 0;      // non-zero once shipped
    std::string createTime;       // as the server formats it
    std::string ticketFee;        // the coupon amount taken off, decimal text
    std::vector<std::shared_ptr<VLProduct>> products;
    std::shared_ptr<VLDiscountModel> discountModel;  // always there, empty without a coupon
    std::shared_ptr<VLAddressModel> address;         // its id and default flag stay unset
    std::string expressUrl;                          // the logistics page
};
