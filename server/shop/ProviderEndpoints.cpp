// What the payment providers tell the shop: that an order was paid, signed with the key
// only they and the shop hold. Only these notices mark an order paid; the app's own word
// never does. A payment the order cannot take is kept to be refunded
// (/_test/payments/refunds lists them). Both providers also ask what a payment attempt they
// were handed is for before they open a trade.

#include <cstdio>

#include "Money.h"
#include "OrderPricing.h"
#include "PaymentSigning.h"
#include "ShopRouter.h"

namespace testshop {

void lapseOverdueOrdersOf(ShopState& state);

namespace {

std::map<std::string, std::string> fieldsOf(const ShopRequest& request) {
    std::map<std::string, std::string> fields;
    for (auto& entry : request.fields.entries()) fields[entry.name] = request.fields.text(entry.name).value_or("");
    return fields;
}

bool signedWith(const std::map<std::string, std::string>& fields, const std::string& key) {
    auto sign = fields.find("sign");
    return sign != fields.end() && testpay::hmacSignatureMatches(fields, sign->second, key);
}

// A point for each whole yuan paid, on the bill under the order's first goods.
void creditPoints(const OrderRecord& order, ShopState& state) {
    auto points = payCentsOf(order, state.shippingRule()) / 100;
    if (points <= 0) return;
    std::string memo = order.lines.empty() ? "订单 " + order.orderNo : order.lines.front().name;
    state.points.add(order.cusNo, {chinaDate(state.now()), points, memo});
}

const char* stateName(int state) {
    switch (state) {
        case OrderPaid: return "paid already";
        case OrderCashOnDelivery: return "to be paid on delivery";
        case OrderInvalid: return "lapsed";
        default: return "awaiting payment";
    }
}

// A payment the order did not take: kept for refund and logged, and answered like a
// payment taken, since the provider would otherwise send its notice again and again.
ShopReply owedBack(const ProviderTrade& trade, const std::string& reason, ShopState& state) {
    state.trades.settle(trade.provider, trade.tradeNo, TradeOutcome::Refund, reason);
    std::fprintf(stderr, "velmora-server: payment to refund: %s trade %s of %s for order %s (%s)\n",
                 trade.provider.c_str(), trade.tradeNo.c_str(), moneyText(trade.cents).c_str(), trade.orderNo.c_str(),
                 reason.c_str());
    return ShopReply::success(nullptr, "success");
}

// A provider's report that it took the order's amount in one trade. Each trade counts
// once: the first notice pays the order when the trade came from its current attempt and
// the order still waits; otherwise the money is owed back. Later notices of the same
// trade change nothing.
ShopReply settle(const std::string& provider, const std::string& tradeNo, const std::string& orderNo,
                 const std::string& attemptId, const std::string& amount, ShopState& state) {
    if (tradeNo.empty()) return ShopReply::refusal(ShopCode::BadRequest);
    lapseOverdueOrdersOf(state);
    auto order = state.orders.find(orderNo);
    if (!order) return ShopReply::refusal(ShopCode::OrderUnknown);
    auto cents = centsOf(amount);
    if (cents != payCentsOf(*order, state.shippingRule())) return ShopReply::refusal(ShopCode::PaymentAmountWrong);
    ProviderTrade trade;
    trade.provider = provider;
    trade.tradeNo = tradeNo;
    trade.orderNo = orderNo;
    trade.cents = *cents;
    trade.time = state.now();
    if (!state.trades.claim(trade)) return ShopReply::success(nullptr, "success");

    auto attempt = state.payments.attempt(attemptId);
    if (!attempt || attempt->orderNo != orderNo) return owedBack(trade, "an attempt the order never made", state);
    if (!attempt->current) return owedBack(trade, "an attempt voided by a later one", state);
    if (!state.orders.changeState(orderNo, OrderAwaitingPayment, OrderPaid)) {
        auto now = state.orders.find(orderNo);
        return owedBack(trade, std::string("the order is ") + stateName(now ? now->state : OrderInvalid), state);
    }
    state.payments.setPaidBy(orderNo, provider);
    state.trades.settle(provider, tradeNo, TradeOutcome::Paid);
    creditPoints(*order, state);
    return ShopReply::success(nullptr, "success");
}

ShopReply alipayNotify(const ShopRequest& request, ShopState& state) {
    auto fields = fieldsOf(request);
    fields.erase("sign_type");
    if (!signedWith(fields, state.payment.keys.alipay)) return ShopReply::refusal(ShopCode::ProviderSignatureWrong);
    if (fields["trade_status"] != "TRADE_SUCCESS") return ShopReply::success(nullptr, "success");
    return settle("alipay", fields["trade_no"], fields["out_trade_no"], fields["passback_params"], fields["total_fee"],
                  state);
}

ShopReply weChatPayNotify(const ShopRequest& request, ShopState& state) {
    auto fields = fieldsOf(request);
    if (!signedWith(fields, state.payment.keys.weChatPay)) return ShopReply::refusal(ShopCode::ProviderSignatureWrong);
    auto attempt = state.payments.attempt(fields["prepay_id"]);
    if (!attempt) return ShopReply::refusal(ShopCode::OrderUnknown);
    if (fields["result_code"] != "SUCCESS") return ShopReply::success(nullptr, "success");
    return settle("wxpay", fields["transaction_id"], attempt->orderNo, attempt->attemptId, fields["total_fee"], state);
}

// What a current payment attempt is for, while its order still waits: a voided or spent one
// is no longer shown to anyone for paying. The providers ask before they open a trade, so
// what they charge is the order's amount; the buyer lets them keep one customer's trades
// within a share.
ShopReply attemptFor(const ShopRequest& request, ShopState& state, const char* idField, const std::string& key,
                     const char* notifyPath) {
    auto fields = fieldsOf(request);
    if (!signedWith(fields, key)) return ShopReply::refusal(ShopCode::ProviderSignatureWrong);
    lapseOverdueOrdersOf(state);
    auto payment = state.payments.findByPrepayId(fields[idField]);
    auto order = payment ? state.orders.find(payment->orderNo) : std::nullopt;
    if (!order) return ShopReply::refusal(ShopCode::OrderUnknown);
    if (order->state != OrderAwaitingPayment) return ShopReply::refusal(ShopCode::OrderNotAwaiting);
    std::string subject = order->lines.empty() ? "韦尔莫订单" : order->lines.front().name;
    return ShopReply::success({{"out_trade_no", order->orderNo},
                               {"subject", subject},
                               {"total_fee", moneyText(payCentsOf(*order, state.shippingRule()))},
                               {"notify_url", state.link(notifyPath)},
                               {"buyer", std::to_string(order->cusNo)}});
}

ShopReply weChatPrepayment(const ShopRequest& request, ShopState& state) {
    return attemptFor(request, state, "prepay_id", state.payment.keys.weChatPay, "/Pay/WxPayNotify");
}

ShopReply alipayAttempt(const ShopRequest& request, ShopState& state) {
    return attemptFor(request, state, "passback_params", state.payment.keys.alipay, "/Pay/AlipayNotify");
}

// The payments owed back, for the tests and whoever refunds them.
ShopReply refundsToMake(const ShopRequest&, ShopState& state) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& trade : state.trades.refunds())
        list.push_back({{"Provider", trade.provider}, {"TradeNo", trade.tradeNo}, {"OrderNo", trade.orderNo},
                        {"Amount", moneyText(trade.cents)}, {"Time", trade.time}, {"Reason", trade.reason}});
    return ShopReply::success(list);
}

Endpoint providerEndpoint(const char* path, ShopReply (*handle)(const ShopRequest&, ShopState&)) {
    Endpoint endpoint;
    endpoint.path = path;
    endpoint.signing = Signing::None;  // signed by the provider, not the app
    endpoint.handle = handle;
    endpoint.reach = Reach::Both;
    return endpoint;
}

}  // namespace

void addProviderEndpoints(ShopRouter& router) {
    router.add(providerEndpoint("/Pay/AlipayNotify", alipayNotify));
    router.add(providerEndpoint("/Pay/WxPayNotify", weChatPayNotify));
    router.add(providerEndpoint("/Pay/WxPrepayInfo", weChatPrepayment));
    router.add(providerEndpoint("/Pay/AlipayTradeInfo", alipayAttempt));
}

void addProviderTestRoutes(ShopRouter& router) {
    Endpoint endpoint;
    endpoint.path = "/_test/payments/refunds";
    endpoint.signing = Signing::None;
    endpoint.handle = refundsToMake;
    endpoint.reach = Reach::Both;
    endpoint.loopbackOnly = true;
    endpoint.logged = false;
    router.add(std::move(endpoint));
}

}  // namespace testshop
