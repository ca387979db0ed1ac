// Coupon rules and collecting a coupon of a rule.

#include "FieldRules.h"
#include "GoodsDetailStore.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"

namespace testshop {

namespace {

// Who the rules are listed for: nobody for CusNo "0" (no rule counts as held), else the
// signed-in customer, whose holdings are theirs alone to see.
ShopReply ticketRuleList(const ShopRequest& request, ShopState& state) {
    std::int64_t cusNo = 0;
    auto asked = request.fields.text("CusNo");
    if (asked && *asked != "0" && !asked->empty()) {
        auto customer = signedInCustomer(request, state);
        if (!customer) return *customer.refusal;
        cusNo = customer.cusNo;
    }
    auto now = state.now();
    nlohmann::json list = nlohmann::json::array();
    for (auto& rule : GoodsDetailStore(state.database).ticketRules()) {
        list.push_back({{"TicketRuleID", rule.id},
                        {"Title", rule.title},
                        {"Amount", rule.amount},
                        {"Limit", rule.spendLimit},
                        {"TicketType", rule.ticketType},
                        {"TicketBeginTime", chinaDate(now)},
                        {"TicketEndTime", chinaDate(now + rule.validDays * 24 * 3600)},
                        {"IsReceived", cusNo != 0 && state.tickets.holds(cusNo, rule.id)}});
    }
    return ShopReply::success(list);
}

// One ticket per rule and customer; rules for new customers only for those without orders.
ShopReply getTicket(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto ruleId = request.fields.text("TicketRuleID");
    if (!ruleId || ruleId->empty()) return ShopReply::refusal(ShopCode::BadRequest);
    auto rule = GoodsDetailStore(state.database).ticketRule(*ruleId);
    if (!rule) return ShopReply::refusal(ShopCode::TicketRuleUnknown);
    if (state.tickets.holds(customer.cusNo, rule->id)) return ShopReply::refusal(ShopCode::TicketHeld);
    if (rule->newCustomersOnly && !state.orders.list(customer.cusNo, false, 0, 1).empty())
        return ShopReply::refusal(ShopCode::TicketNotForYou);
    auto number = state.tickets.add(customer.cusNo, rule->id, state.now(), rule->validDays);
    return ShopReply::success({{"TicketNo", number}}, "领取成功");
}

}  // namespace

void addTicketEndpoints(ShopRouter& router) {
    // The goods page's panel sends both unsigned, the coupon centre signed.
    router.add("/Activity/TicketRuleList", Signing::IfPresent, ticketRuleList);
    router.add("/Activity/GetTicket", Signing::IfPresent, getTicket, Effect::Changes);
}

}  // namespace testshop
