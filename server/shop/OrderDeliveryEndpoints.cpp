// An order after payment: its logistics page on the web listener, and the test routes that
// play the warehouse and the carrier (send an order out, hand it over).

#include "ExpressPage.h"
#include "ShopRouter.h"

namespace testshop {

namespace {

ShopReply logisticsPage(const ShopRequest& request, ShopState& state) {
    // The order number is whatever follows the express prefix of the path, since this endpoint
    // takes its name in the path: "/express/A1" gives "A1".
    const std::string orderNo = request.functionPath.substr(expressPath("").size());
    std::optional<ExpressPageFacts> facts;
    // For an unknown order, facts stays empty and the page is rendered from that absence. A known
    // order without a delivery row gets a default OrderDelivery.
    if (auto order = state.orders.find(orderNo)) {
        facts = ExpressPageFacts{order->orderNo, order->shipped, order->createTime,
                                 state.orders.delivery(orderNo).value_or(OrderDelivery{}), state.now()};
    }
    ShopReply reply;
    reply.body = expressPage(facts);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

ShopReply shipOrder(const ShopRequest& request, ShopState& state) {
    auto orderNo = request.fields.nonEmptyText("OrderNo");
    if (!orderNo) return ShopReply::refusal(ShopCode::BadRequest);
    if (!state.orders.find(*orderNo)) return ShopReply::refusal(ShopCode::OrderUnknown);
    // ship only changes orders that are paid or paid on delivery, so an order in any other state
    // is refused here.
    if (!state.orders.ship(*orderNo, state.now())) return ShopReply::refusal(ShopCode::OrderNotShippable);
    // ExpressUrl is the same express path that ship stored on the order, passed through
    // state.link.
    return ShopReply::success({{"OrderNo", *orderNo}, {"ExpressUrl", state.link(expressPath(*orderNo))}});
}

ShopReply receiveOrder(const ShopRequest& request, ShopState& state) {
    auto orderNo = request.fields.nonEmptyText("OrderNo");
    if (!orderNo) return ShopReply::refusal(ShopCode::BadRequest);
    if (!state.orders.find(*orderNo)) return ShopReply::refusal(ShopCode::OrderUnknown);
    // markReceived refuses an order that was never shipped. Receiving it again keeps the first
    // arrival time.
    if (!state.orders.markReceived(*orderNo, state.now())) return ShopReply::refusal(ShopCode::OrderNotShipped);
    return ShopReply::success({{"OrderNo", *orderNo}});
}

}  // namespace

void addOrderDeliveryEndpoints(ShopRouter& router) {
    Endpoint page;
    page.path = expressPath("");
    page.nameInPath = true;
    page.signing = Signing::None;  // a web page, opened by the web view as it is
    page.handle = logisticsPage;
    router.add(std::move(page));
}

void addOrderDeliveryTestRoutes(ShopRouter& router) {
    using Handle = ShopReply (*)(const ShopRequest&, ShopState&);
    const std::pair<const char*, Handle> routes[] = {{"/_test/order/ship", shipOrder},
                                                     {"/_test/order/receive", receiveOrder}};
    // Both test routes take the same settings and differ only in path and handler.
    for (auto [path, handle] : routes) {
        Endpoint route;
        route.path = path;
        route.signing = Signing::None;
        route.handle = handle;
        route.reach = Reach::Both;
        route.effect = Effect::Changes;
        route.loopbackOnly = true;
        route.logged = false;
        router.add(std::move(route));
    }
}

}  // namespace testshop
