// What the payment providers tell the shop: that an order was paid, signed with the key
// only they and the shop hold. Only these notices mark an order paid; the app's own word
// never does. WeChat Pay also asks what a prepayment it was handed is for.

#include "Money.h"
#include "OrderPricing.h"
#include "ProviderSignature.h"
#include "ShopRouter.h"

namespace testshop {

void lapseOverdueOrdersOf(ShopState& state);

namespace {

std::map<std::string, std::string> fieldsOf(const ShopRequest& request) {
    std::map<std::string, std::string> fields;
    for (auto& entry : request.fields.entries()) fields[entry.name] = request.fields.text(entry.name).value_or("");
    return fields;
}

bool signedByProvider(const std::map<std::string, std::string>& fields, ShopState& state) {
    auto sign = fields.find("sign");
    return sign != fields.end() && providerSignatureMatches(fields, sign->second, state.payment.providerKey);
}

// A point for each whole yuan paid, on the bill under the order's first goods.
void creditPoints(const OrderRecord& order, ShopState& state) {
    auto points = payCentsOf(order) / 100;
    if (points <= 0) return;
    std::string memo = order.lines.empty() ? "订单 " + order.orderNo : order.lines.front().name;
    state.points.add(order.cusNo, {chinaDate(state.now()), points, memo});
}

// Marks the order paid when the amount is the order's. A second notice of the same
// payment is answered as the first was.
ShopReply settle(const std::string& orderNo, const std::string& amount, const std::string& provider,
                 ShopState& state) {
    lapseOverdueOrdersOf(state);
    auto order = state.orders.find(orderNo);
    if (!order) return ShopReply::refusal(ShopCode::OrderUnknown);
    if (centsOf(amount) != payCentsOf(*order)) return ShopReply::refusal(ShopCode::PaymentAmountWrong);
    if (order->state == OrderPaid) return ShopReply::success(nullptr, "success");
    if (!state.orders.changeState(orderNo, OrderAwaitingPayment, OrderPaid))
        return ShopReply::refusal(ShopCode::OrderNotAwaiting);
    if (state.payments.find(orderNo)) state.payments.setPaidBy(orderNo, provider);
    creditPoints(*order, state);
    return ShopReply::success(nullptr, "success");
}

ShopReply alipayNotify(const ShopRequest& request, ShopState& state) {
    auto fields = fieldsOf(request);
    fields.erase("sign_type");
    if (!signedByProvider(fields, state)) return ShopReply::refusal(ShopCode::ProviderSignatureWrong);
    if (fields["trade_status"] != "TRADE_SUCCESS") return ShopReply::success(nullptr, "success");
    return settle(fields["out_trade_no"], fields["total_fee"], "alipay", state);
}

ShopReply weChatPayNotify(const ShopRequest& request, ShopState& state) {
    auto fields = fieldsOf(request);
    if (!signedByProvider(fields, state)) return ShopReply::refusal(ShopCode::ProviderSignatureWrong);
    auto payment = state.payments.findByPrepayId(fields["prepay_id"]);
    if (!payment) return ShopReply::refusal(ShopCode::OrderUnknown);
    if (fields["result_code"] != "SUCCESS") return ShopReply::success(nullptr, "success");
    return settle(payment->orderNo, fields["total_fee"], "wxpay", state);
}

ShopReply weChatPrepayment(const ShopRequest& request, ShopState& state) {
    auto fields = fieldsOf(request);
    if (!signedByProvider(fields, state)) return ShopReply::refusal(ShopCode::ProviderSignatureWrong);
    auto payment = state.payments.findByPrepayId(fields["prepay_id"]);
    auto order = payment ? state.orders.find(payment->orderNo) : std::nullopt;
    if (!order) return ShopReply::refusal(ShopCode::OrderUnknown);
    std::string subject = order->lines.empty() ? "韦尔莫订单" : order->lines.front().name;
    return ShopReply::success(
        {{"out_trade_no", order->orderNo}, {"subject", subject}, {"total_fee", moneyText(payCentsOf(*order))}});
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
}

}  // namespace testshop
