// Ordering and paying over the order API: the coupons an order may use, submitting an
// order priced by the shop, asking again to pay one that waits, and whether it is paid.
// Orders waiting too long lapse and give their coupon back.

#include <openssl/rand.h>

#include "ChinaTime.h"
#include "FieldRules.h"
#include "GoodsDetailStore.h"
#include "HexText.h"
#include "Money.h"
#include "OrderAddress.h"
#include "OrderPricing.h"
#include "PaymentSigning.h"
#include "RequestSignature.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"

namespace testshop {

nlohmann::json recommendedGoods(ShopState& state);

namespace {

enum class PayMode { WeChat, Alipay, CashOnDelivery };

constexpr const char* kCreateTimeFormat = "%Y-%m-%d %H:%M:%S";  // China time, as orders keep it

std::optional<PayMode> payModeOf(const std::optional<std::string>& text) {
    if (text == "微信") return PayMode::WeChat;
    if (text == "支付宝") return PayMode::Alipay;
    if (text == "货到付款") return PayMode::CashOnDelivery;
    return std::nullopt;
}

std::string randomHex(int bytes) {
    unsigned char buffer[32];
    RAND_bytes(buffer, bytes);
    return toHex(buffer, static_cast<std::size_t>(bytes));
}

// The address text of a reply: anything but "&", quotes and controls.
std::string orderText(std::string text) {
    std::string kept;
    for (char c : text)
        if (c != '"' && c != '&' && static_cast<unsigned char>(c) >= 0x20) kept += c;
    return kept;
}

std::string subjectOf(const OrderRecord& order) {
    if (order.lines.empty()) return "韦尔莫订单";
    std::string subject = orderText(order.lines.front().name);
    if (order.lines.size() > 1) subject += " 等" + std::to_string(order.lines.size()) + "件商品";
    return subject;
}

// The Alipay order string, signed with the merchant key: key="value" pairs joined by "&".
// Alipay hands passback_params back in its notice, so the shop knows which attempt paid.
std::string alipayOrderString(const OrderRecord& order, const std::string& amount, const std::string& attemptId,
                              ShopState& state) {
    std::map<std::string, std::string> fields{
        {"passback_params", attemptId},
        {"partner", state.payment.alipayPartner},
        {"seller_id", state.payment.alipayPartner},
        {"out_trade_no", order.orderNo},
        {"subject", subjectOf(order)},
        {"total_fee", amount},
        {"notify_url", state.link("/Pay/AlipayNotify")},
        {"service", "mobile.securitypay.pay"},
        {"payment_type", "1"},
        {"_input_charset", "utf-8"},
    };
    fields["sign"] = testpay::hmacSignature(fields, state.payment.keys.merchant);
    fields["sign_type"] = "HMAC-SHA256";
    return testpay::orderString(fields);
}

// The WeChat Pay request that opens the WeChat app, signed with the merchant key that
// only the shop holds.
nlohmann::json weChatPayRequest(const std::string& prepayId, ShopState& state) {
    std::map<std::string, std::string> fields{
        {"appid", state.payment.weChatPayAppId}, {"noncestr", randomHex(16)},       {"package", "Sign=WXPay"},
        {"partnerid", state.payment.weChatMerchantId}, {"prepayid", prepayId},
        {"timestamp", std::to_string(state.now())},
    };
    fields["sign"] = testpay::weChatPaySignature(fields, state.payment.keys.merchant);
    return fields;
}

// Lapses every order whose time to pay is over, giving its coupon back.
void lapseOverdueOrders(ShopState& state) {
    auto overdue = state.payments.overdue(state.now());
    if (overdue.empty()) return;
    std::lock_guard change(state.database.mutex());
    for (auto& payment : overdue) {
        if (!state.orders.changeState(payment.orderNo, OrderAwaitingPayment, OrderInvalid)) continue;
        if (!payment.ticketNo.empty()) state.tickets.setUsed(payment.ticketNo, false);
    }
}

// The reply that starts a payment, for either request. Each is a new attempt that voids
// the order's earlier ones, so a prepayment or order string handed out before cannot pay.
ShopReply payReply(const OrderRecord& order, PayMode mode, ShopState& state) {
    auto amount = moneyText(payCentsOf(order, state.shippingRule()));
    nlohmann::json data{{"out_trand_no", order.orderNo},
                        {"subject", subjectOf(order)},
                        {"price", amount},
                        {"AliPayParams", ""},
                        {"notify_url", ""},
                        {"WxPayParams", {{"prepay_id", ""}, {"appid", state.payment.weChatPayAppId},
                                         {"mch_id", state.payment.weChatMerchantId}}}};
    if (mode == PayMode::Alipay) {
        auto attemptId = "ap" + randomHex(14);
        state.payments.startAttempt(order.orderNo, attemptId);
        data["AliPayParams"] = alipayOrderString(order, amount, attemptId, state);
        data["notify_url"] = state.link("/Pay/AlipayNotify");
    } else if (mode == PayMode::WeChat) {
        auto prepayId = "wx" + randomHex(14);
        state.payments.startAttempt(order.orderNo, prepayId);
        data["WxPayParams"]["prepay_id"] = prepayId;
        data["notify_url"] = state.link("/Pay/WxPayNotify");
        data["WxPayRequest"] = weChatPayRequest(prepayId, state);
    }
    return ShopReply::success(data, "订单生成成功");
}

std::string newOrderNumber(ShopState& state) {
    return "VL" + chinaTimeText(state.now(), "%Y%m%d%H%M%S") + randomHex(2);
}

ShopReply orderTicket(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto total = centsOf(request.fields.text("OrderFee").value_or(""));
    if (!total) return ShopReply::refusal(ShopCode::BadRequest);
    lapseOverdueOrders(state);
    auto today = chinaDate(state.now());
    GoodsDetailStore store(state.database);
    nlohmann::json list = nlohmann::json::array();
    for (auto& ticket : state.tickets.list(customer.cusNo)) {
        if (ticket.used || ticket.endTime < today) continue;
        auto rule = store.ticketRule(ticket.ruleId);
        auto limit = rule ? centsOf(rule->spendLimit.empty() ? "0" : rule->spendLimit) : std::nullopt;
        auto amount = rule ? centsOf(rule->amount) : std::nullopt;
        if (!limit || !amount || *limit > *total || *amount > *total) continue;
        list.push_back(ticketRecord(ticket.ticketNo, ticket.ruleId, ticket.beginTime, ticket.endTime, state));
    }
    return ShopReply::success(list);
}

ShopReply orderSubmit(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto mode = payModeOf(request.fields.text("PayMode"));
    if (!mode) return ShopReply::refusal(ShopCode::PayModeUnknown);
    AddressRecord address;
    if (auto refusal = readOrderAddress(request, state, customer.cusNo, address)) return *refusal;
    const nlohmann::json* details = request.fields.find("OrderDetail");
    // Anyone can be a customer, so an order holds only so many lines, and a customer makes
    // only so many orders in a day, however they are paid.
    const auto& limits = state.customerLimits;
    if (details && details->is_array() && details->size() > limits.linesPerOrder)
        return ShopReply::refusal(ShopCode::OrderLinesWrong,
                                  "一个订单最多" + std::to_string(limits.linesPerOrder) + "种商品");
    auto dayAgo = chinaTimeText(state.now() - 24 * 3600, kCreateTimeFormat);
    if (state.orders.countMadeAfter(customer.cusNo, dayAgo, limits.ordersPerDay) >= limits.ordersPerDay)
        return ShopReply::refusal(ShopCode::TooManyTries, "今日下单过多，请明天再试");
    lapseOverdueOrders(state);
    if (*mode != PayMode::CashOnDelivery &&
        state.orders.countAwaiting(customer.cusNo) >= state.payment.mostAwaitingOrders)
        return ShopReply::refusal(ShopCode::TooManyAwaiting);
    auto priced = priceOrder(details ? *details : nlohmann::json(), request.fields.text("TiketNo").value_or(""),
                             customer.cusNo, state);
    if (!priced.order) return *priced.refusal;
    auto fee = wholeNumber(request.fields.text("OrderFee"));
    if (!fee || *fee != priced.order->appFee) return ShopReply::refusal(ShopCode::OrderPriceWrong);

    // The request holds the shop's writer, so no other order spends the coupon between
    // the check above and this.
    if (!priced.order->ticketNo.empty() && !state.tickets.spend(priced.order->ticketNo))
        return ShopReply::refusal(ShopCode::TicketUnusable);

    OrderRecord order;
    order.cusNo = customer.cusNo;
    order.state = *mode == PayMode::CashOnDelivery ? OrderCashOnDelivery : OrderAwaitingPayment;
    order.createTime = chinaTimeText(state.now(), kCreateTimeFormat);
    order.ticketFee = moneyText(priced.order->ticketCents);
    order.ticket = priced.order->ticketRecord;
    order.address = address;
    order.lines = priced.order->lines;
    do order.orderNo = newOrderNumber(state);
    while (!state.orders.add(order));
    state.payments.add({order.orderNo, state.now() + state.payment.paymentWindowSeconds, priced.order->ticketNo, "", ""});
    for (std::size_t i = 0; i < order.lines.size(); ++i)
        state.carts.take(customer.cusNo, priced.order->goodsIds[i], order.lines[i].colorId, order.lines[i].styleId,
                         order.lines[i].count);
    return payReply(order, *mode, state);
}

// The customer's own order of the number in the field, after lapsing overdue ones.
std::optional<OrderRecord> ownOrder(const ShopRequest& request, ShopState& state, const char* field,
                                    std::optional<ShopReply>& refusal) {
    auto customer = signedInCustomer(request, state);
    if (!customer) {
        refusal = customer.refusal;
        return std::nullopt;
    }
    lapseOverdueOrders(state);
    auto order = state.orders.find(request.fields.text(field).value_or(""));
    if (!order || order->cusNo != customer.cusNo) {
        refusal = ShopReply::refusal(ShopCode::OrderUnknown);
        return std::nullopt;
    }
    return order;
}

ShopReply reOrder(const ShopRequest& request, ShopState& state) {
    std::optional<ShopReply> refusal;
    auto order = ownOrder(request, state, "OrderNo", refusal);
    if (!order) return *refusal;
    // Paying again goes through one of the payment apps; the awaiting board offers no other.
    auto mode = payModeOf(request.fields.text("PayMode"));
    if (!mode || *mode == PayMode::CashOnDelivery)
        return ShopReply::refusal(ShopCode::PayModeUnknown, "请选择微信或支付宝支付");
    if (order->state != OrderAwaitingPayment)
        return ShopReply::refusal(ShopCode::OrderNotAwaiting, order->state == OrderInvalid ? "订单已失效，请重新下单"
                                                                                          : "该订单无需支付");
    // Each attempt is a row the shop keeps; past so many, a new order is the way.
    if (state.payments.countAttempts(order->orderNo) >= state.customerLimits.paymentAttemptsPerOrder)
        return ShopReply::refusal(ShopCode::TooManyTries, "该订单支付次数过多，请重新下单");
    if (!state.payments.find(order->orderNo))  // an order from before payments were kept
        state.payments.add({order->orderNo, state.now() + state.payment.paymentWindowSeconds, "", "", ""});
    return payReply(*order, *mode, state);
}

// Paid, or to be paid on delivery: the order is done either way.
ShopReply paySuccess(const ShopRequest& request, ShopState& state) {
    std::optional<ShopReply> refusal;
    auto order = ownOrder(request, state, "orderno", refusal);
    if (!order) return *refusal;
    const auto& a = order->address;
    return ShopReply::success({{"Ispay", order->state == OrderPaid || order->state == OrderCashOnDelivery},
                               {"Province", a.province},
                               {"City", a.city},
                               {"Area", a.area},
                               {"Street", a.street},
                               {"DetailAddress", a.detail},
                               {"Phone", a.phone},
                               {"ReceiveMan", a.name},
                               {"ADList", recommendedGoods(state)}});
}

Endpoint orderEndpoint(const char* path, ShopReply (*handle)(const ShopRequest&, ShopState&), Signing signing,
                       Effect effect) {
    Endpoint endpoint;
    endpoint.path = path;
    endpoint.signing = signing;
    endpoint.handle = handle;
    endpoint.reach = Reach::Order;
    endpoint.effect = effect;
    return endpoint;
}

}  // namespace

void lapseOverdueOrdersOf(ShopState& state) { lapseOverdueOrders(state); }

void addPaymentEndpoints(ShopRouter& router) {
    // The coupon list is asked unsigned; the customer is the session token's.
    router.add(orderEndpoint("/Order/OrderTicket", orderTicket, Signing::IfPresent, Effect::Reads));
    router.add(orderEndpoint("/Order/OrderSubmitV2", orderSubmit, Signing::Required, Effect::Changes));
    router.add(orderEndpoint("/Order/ReOrder", reOrder, Signing::Required, Effect::Changes));
    router.add(orderEndpoint("/Order/PaySuccess", paySuccess, Signing::Required, Effect::Reads));
}

}  // namespace testshop
