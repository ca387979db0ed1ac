// The order API (HTTPS): a customer's orders, ten a page. A customer sees only their own.

#include "PagingFields.h"
#include "SignedInCustomer.h"
#include "ShopRouter.h"

namespace testshop {

void lapseOverdueOrdersOf(ShopState& state);

namespace {

// Builds one line under the app's field names. Only the image path goes through state.link; the
// prices stay the stored texts.
nlohmann::json orderLineJson(const OrderLine& line, ShopState& state) {
    return {
        {"OrderNum", line.count},     {"Color_Nm", line.colorName}, {"Color_id", line.colorId},
        {"Style_Nm", line.styleName}, {"Style_id", line.styleId},   {"CanReview", line.canReview},
        {"Name", line.name},          {"ImgUrl", state.link(line.imgUrl)}, {"Product_ID", line.productId},
        {"OrderPrice", line.price},   {"OrderOldPrice", line.oldPrice},
    };
}

// Flattens the stored address into the order object and gives Issend as 1 or 0. TicketInfo is the
// stored coupon record, which is null when the order has none.
nlohmann::json orderJson(const OrderRecord& order, ShopState& state) {
    const auto& a = order.address;
    nlohmann::json lines = nlohmann::json::array();
    for (const auto& line : order.lines) lines.push_back(orderLineJson(line, state));
    return {
        {"OrderNo", order.orderNo},       {"OrderCate", order.state},       {"Issend", order.shipped ? 1 : 0},
        {"CreateTime", order.createTime}, {"ExpressUrl", state.link(order.expressUrl)},
        {"TicketFee", order.ticketFee},   {"TicketInfo", order.ticket},
        {"ReceiveMan", a.name},           {"Phone", a.phone},
        {"ProvinceId", a.provinceId},     {"Province", a.province},         {"CityId", a.cityId},
        {"City", a.city},                 {"AreaId", a.areaId},             {"Area", a.area},
        {"StreetId", a.streetId},         {"Street", a.street},             {"DetailAddress", a.detail},
        {"OrderDetail", lines},
    };
}

ShopReply orderList(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    // Runs before the orders are read, so any state change it makes shows in this list.
    lapseOverdueOrdersOf(state);
    auto which = request.fields.text("OrderState");
    // Only the exact texts ALL and PAYED pass. PAYED narrows the list to orders in the paid state.
    if (!which || (*which != "ALL" && *which != "PAYED")) return ShopReply::refusal(ShopCode::BadRequest);
    auto page = readPage(request, {PageStyle::SkipTake});
    if (!page) return *page.refusal;
    nlohmann::json list = nlohmann::json::array();
    // The store returns orders newest first, breaking ties by order number, each with its lines.
    for (const auto& order : state.orders.list(customer.cusNo, *which == "PAYED", page.skip, page.take))
        list.push_back(orderJson(order, state));
    return ShopReply::success(list);
}

}  // namespace

void addOrderEndpoints(ShopRouter& router) {
    Endpoint list;
    list.path = "/Order/OrderList";
    // Only signed requests reach the handler. It takes the customer from the signed-in record, so
    // no customer number is read from the fields.
    list.signing = Signing::Required;
    list.handle = orderList;
    list.reach = Reach::Order;
    router.add(std::move(list));
}

}  // namespace testshop
