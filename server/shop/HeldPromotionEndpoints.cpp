// What a customer holds of the promotions: their coupons by state and their points bill.

#include "PagingFields.h"
#include "OrderPricing.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"

namespace testshop {

namespace {

// "1" not used and still valid, "2" used, "3" not used and past its last day, on the shop's clock.
char stateOf(const HeldTicket& ticket, const std::string& today) {
    if (ticket.used) return '2';
    return ticket.endTime < today ? '3' : '1';
}

ShopReply ticketList(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto page = readPage(request, {PageStyle::PageNumber});
    if (!page) return *page.refusal;
    auto wanted = request.fields.text("TicketState").value_or("");
    if (wanted != "1" && wanted != "2" && wanted != "3") return ShopReply::refusal(ShopCode::TicketStateUnknown);
    auto today = chinaDate(state.now());
    nlohmann::json list = nlohmann::json::array();
    std::int64_t index = 0;
    for (auto& ticket : state.tickets.list(customer.cusNo)) {
        if (stateOf(ticket, today) != wanted[0]) continue;
        if (index++ < page.skip || static_cast<std::int64_t>(list.size()) >= page.take) continue;
        auto record = ticketRecord(ticket.ticketNo, ticket.ruleId, ticket.beginTime, ticket.endTime, state);
        if (!record.is_null()) list.push_back(std::move(record));
    }
    return ShopReply::success(list);
}

std::string signedPoints(std::int64_t point) { return (point > 0 ? "+" : "") + std::to_string(point); }

ShopReply pointList(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto page = readPage(request, {PageStyle::PageNumber});
    if (!page) return *page.refusal;
    nlohmann::json list = nlohmann::json::array();
    for (auto& line : state.points.page(customer.cusNo, page.skip, page.take))
        list.push_back({{"CreateTime", line.createTime}, {"Point", signedPoints(line.point)}, {"Memo", line.memo}});
    return ShopReply::success(list);
}

}  // namespace

void addHeldPromotionEndpoints(ShopRouter& router) {
    // The not-used list is signed, the used and expired lists are not.
    router.add("/Account/CusTicketList", Signing::IfPresent, ticketList);
    router.add("/Account/CusPointList", Signing::IfPresent, pointList);
}

}  // namespace testshop
