/*
 * Fetches the user's order list and turns each record into an order with its coupon, address and
 * goods lines. ordersReq sends the encrypted request and checks the reply's Code. It then maps
 * each dictionary in Data through orderObjFromDic, which maps OrderDetail through
 * orderLineFromDic. The other helpers turn pay modes and order states into the texts the app sends
 * or shows.
 */
#include "Orders/Order/VLOrderObj.h"
#include "AppCore/Network/VLReplyText.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/VLValueText.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Order/VLProduct.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Builds a region entity from the id and name found under the two given keys.
std::shared_ptr<VLEntity> region(const Value& record, const char* idKey, const char* nameKey) {
    return VLEntity::entityWithId(asInteger(record[idKey]), valueText(record[nameKey]));
}

}  // namespace

std::string payModeText(std::uint64_t payMode) {
    switch (payMode) {
        case VLPayModeWeChat: return "微信";
        case VLPayModeAlipay: return "支付宝";
        case VLPayModeCashOnDelivery: return "货到付款";
        default: return "位置";
    }
}

void VLOrderObj::ordersReq(std::int64_t page, bool isFinished, OrdersBlock success, FailureBlock failure) {
    // Skip is page times ten, matching Take, so page 2 asks for orders 20 to 29; every value goes
    // as a string.
    Value parameters = Value::dictionary({
        {"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
        {"OrderState", Value(isFinished ? "PAYED" : "ALL")},
        {"Skip", Value(std::to_string(page * 10))},
        {"Take", Value("10")},
    });
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().orderApiBase() + "Order/OrderList",
        QNEncryption::encryption(parameters, "/Order/OrderList"),
        [success, failure](const Value& reply) {
            const auto code = asInteger(reply["Code"]);
            // Any Code but 200 becomes an NSError in ZWEnvelopeErrorDomain with that code and the
            // server's Message, and success is not called.
            if (code != 200) {
                if (failure)
                    failure(NSError::withDescription(ZWEnvelopeErrorDomain, static_cast<long>(code),
                                                     valueText(reply["Message"])));
                return;
            }
            std::vector<std::shared_ptr<VLOrderObj>> orders;
            const Value list = asNSArray(reply["Data"]);  // held: a one-element array is made anew
            // Entries of Data that are not dictionaries are dropped without error.
            for (const Value& record : list.elements())
                if (record.isDictionary()) orders.push_back(orderObjFromDic(record));
            if (success) success(orders);
        },
        [failure](const std::shared_ptr<NSError>& error) {
            // A transport failure hands the manager's error on unchanged.
            if (failure) failure(error);
        });
}

std::shared_ptr<VLOrderObj> VLOrderObj::orderObjFromDic(const Value& record) {
    auto order = std::make_shared<VLOrderObj>();
    order->orderNo = valueText(record["OrderNo"]);
    // The order's state is read from OrderCate.
    order->orderState = asInteger(record["OrderCate"]);
    order->issend = asInteger(record["Issend"]);
    order->createTime = valueText(record["CreateTime"]);
    order->expressUrl = valueText(record["ExpressUrl"]);
    order->ticketFee = replyNumberText(record["TicketFee"]);

    // A coupon model even for an order without one, so readers find empty fields.
    Value ticket = asNSDictionary(record["TicketInfo"]);
    auto coupon = std::make_shared<VLDiscountModel>();
    // Only a dictionary TicketInfo fills the coupon; its TicketFee is set after fillFromDic, so
    // this value is the one that stays.
    if (ticket.isDictionary()) {
        coupon->fillFromDic(ticket);
        coupon->ticketFee = replyNumberText(ticket["TicketFee"]);
    }
    order->discountModel = coupon;

    // The address is built from flat fields of the order record itself.
    auto address = std::make_shared<VLAddressModel>();
    address->setName(valueText(record["ReceiveMan"]));
    address->setMobile(valueText(record["Phone"]));
    address->setProvince(region(record, "ProvinceId", "Province"));
    address->setCity(region(record, "CityId", "City"));
    address->setArea(region(record, "AreaId", "Area"));
    address->setStreet(region(record, "StreetId", "Street"));
    address->setDetailAddr(valueText(record["DetailAddress"]));
    order->address = address;

    const Value list = asNSArray(record["OrderDetail"]);  // held: a one-element array is made anew
    for (const Value& line : list.elements())
        if (auto product = orderLineFromDic(line)) order->products.push_back(product);
    return order;
}

std::shared_ptr<VLProduct> VLOrderObj::orderLineFromDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    auto line = std::make_shared<VLProduct>();
    line->num = asInteger(record["OrderNum"]);
    // Each line gets a new colour and goods model even when the record lacks those fields, so
    // readers find both present.
    line->color = std::make_shared<VLDetailsColorModel>();
    line->color->color_Nm = valueText(record["Color_Nm"]);
    line->color->color_ID = valueText(record["Color_id"]);
    line->color->style_Nm = valueText(record["Style_Nm"]);
    line->color->style_ID = valueText(record["Style_id"]);
    line->color->canReview = asBool(record["CanReview"]);
    line->goods = std::make_shared<VLShopping>();
    line->goods->name = valueText(record["Name"]);
    line->goods->urlImage = valueText(record["ImgUrl"]);
    line->goods->product_ID = valueText(record["Product_ID"]);
    // OrderPrice becomes the shown price and OrderOldPrice the original, which the line row
    // strikes through.
    line->goods->present = replyNumberText(record["OrderPrice"]);
    line->goods->original = replyNumberText(record["OrderOldPrice"]);
    return line;
}

std::optional<std::string> VLOrderObj::descByState(std::int64_t state) {
    switch (state) {
        case VLOrderStatePaid: return "已付款";
        case VLOrderStateCashOnDelivery: return "货到付款";
        case VLOrderStateInvalid: return "订单已失效";
        case VLOrderStateAwaitingPayment: return "待付款";
        default: return std::nullopt;
    }
}

std::shared_ptr<UIImage> VLOrderObj::imageByState(std::int64_t state) {
    auto name = descByState(state);
    // An unknown state gives nullptr without looking up any image.
    return name ? UIImage::imageNamed(*name) : nullptr;
}
