/*
 * Builds a priced order from the catalogue, the customer's coupon and the shipping rule, checking
 * each app line in turn and stopping at the first that fails. It also prices stored orders again
 * and rebuilds coupon records as the app reads them. Goods, options and coupon rules come from
 * GoodsDetailStore over the shared database, and earlier purchases come from the order store's
 * tally.
 */
#include "OrderPricing.h"

#include <map>

#include "GoodsDetailStore.h"
#include "Money.h"
#include "ShopState.h"

namespace testshop {

namespace {

constexpr std::int64_t kLargestLineCount = 99;

// Accepts a string or an integer, so 12 and "12" both give "12". A missing key or any other type
// gives "", which centsOf then refuses.
std::string detailText(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return "";
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
    return "";
}

PricingResult refuse(ShopCode code, const std::string& message = "") {
    return {std::nullopt, message.empty() ? ShopReply::refusal(code) : ShopReply::refusal(code, message)};
}

}  // namespace

std::int64_t payCentsOf(const OrderRecord& order, const ShippingRule& shipping) {
    std::int64_t goods = 0;
    // A stored price that does not parse counts as 0. For example, "12.90" times 2 adds 2580.
    for (auto& line : order.lines) goods += centsOf(line.price).value_or(0) * line.count;
    return goods - centsOf(order.ticketFee).value_or(0) + shipping.freightCents(goods);
}

nlohmann::json ticketRecord(const std::string& ticketNo, const std::string& ruleId, const std::string& beginTime,
                            const std::string& endTime, ShopState& state) {
    auto rule = GoodsDetailStore(state.database).ticketRule(ruleId);
    if (!rule) return nullptr;
    return {{"TicketNo", ticketNo},        {"TicketRuleID", rule->id},     {"Title", rule->title},
            {"Amount", rule->amount},      {"Limit", rule->spendLimit},    {"TicketType", rule->ticketType},
            {"BeginTime", beginTime},      {"EndTime", endTime},           {"TicketBeginTime", beginTime},
            {"TicketEndTime", endTime},    {"IsReceived", true}};
}

PricingResult priceOrder(const nlohmann::json& details, const std::string& ticketNo, std::int64_t cusNo,
                         ShopState& state) {
    if (!details.is_array() || details.empty()) return refuse(ShopCode::OrderLinesWrong);
    GoodsDetailStore store(state.database);
    PricedOrder order;
    std::map<std::int64_t, std::int64_t> boughtByGoods;  // ordered before and in this order
    for (auto& detail : details) {
        if (!detail.is_object()) return refuse(ShopCode::OrderLinesWrong);
        // centsOf serves here as a whole-number reader: "12" gives 1200, which divides by 100 to
        // 12, while "12.5" gives 1250 and is refused below.
        auto goodsId = centsOf(detailText(detail, "Product_ID"));  // digits only, read as a whole number
        auto count = centsOf(detailText(detail, "OrderNum"));
        if (!goodsId || !count || *goodsId % 100 != 0 || *count % 100 != 0) return refuse(ShopCode::OrderLinesWrong);
        std::int64_t id = *goodsId / 100, num = *count / 100;
        auto goods = store.detail(id);
        if (!goods) return refuse(ShopCode::GoodsUnknown);
        auto option = store.option(id, detailText(detail, "Color_id"), detailText(detail, "Style_id"));
        if (!option) return refuse(ShopCode::OptionUnknown);
        // The count must be 1 to 99 and at most the option's stock.
        if (num < 1 || num > kLargestLineCount) return refuse(ShopCode::OrderLinesWrong);
        if (num > option->stock) return refuse(ShopCode::OutOfStock);
        if (goods->purchaseLimit > 0) {
            // Every line of the goods in this order and the customer's earlier orders count.
            auto bought = boughtByGoods.find(id);
            // The tally is read once per goods and then grows inside the map, so two lines of the
            // same goods add up. With a limit of 2, one bought earlier and 2 here, the total of 3
            // exceeds it.
            if (bought == boughtByGoods.end())
                bought = boughtByGoods.emplace(id, state.orders.countOrdered(cusNo, std::to_string(id))).first;
            bought->second += num;
            if (bought->second > goods->purchaseLimit)
                return refuse(ShopCode::OverLimit, "该商品每人限购" + std::to_string(goods->purchaseLimit) + "件");
        }
        auto price = centsOf(goods->summary.price);
        // Prices are compared as cents, so "12.9" from the app matches a catalogue price of
        // "12.90".
        if (!price || centsOf(detailText(detail, "OrderPrice")) != price) return refuse(ShopCode::OrderPriceWrong);
        OrderLine line;
        line.productId = std::to_string(id);
        line.name = goods->summary.name;
        line.imgUrl = goods->summary.imgUrl;
        line.colorId = option->colorId;
        line.colorName = option->colorName;
        line.styleId = option->styleId;
        line.styleName = option->styleName;
        line.count = num;
        line.price = moneyText(*price);
        line.oldPrice = goods->summary.marketPrice;
        order.lines.push_back(line);
        order.goodsIds.push_back(id);
        order.goodsCents += *price * num;
        // Counts whole units only: a price of 12.90 times 2 adds 24 here but 2580 cents to
        // goodsCents.
        order.appFee += (*price / 100) * num;
    }
    if (!ticketNo.empty()) {
        auto ticket = state.tickets.find(cusNo, ticketNo);
        // endTime is compared as text with today's China date, so it must sort the way that date
        // does.
        if (!ticket || ticket->used || ticket->endTime < chinaDate(state.now())) return refuse(ShopCode::TicketUnusable);
        auto rule = store.ticketRule(ticket->ruleId);
        auto amount = rule ? centsOf(rule->amount) : std::nullopt;
        // A rule with no spend limit counts as a limit of 0.
        auto limit = rule ? centsOf(rule->spendLimit.empty() ? "0" : rule->spendLimit) : std::nullopt;
        // Both the spend limit and the coupon amount must be at most the goods total, so a coupon
        // never takes the goods below zero.
        if (!amount || !limit || *limit > order.goodsCents || *amount > order.goodsCents)
            return refuse(ShopCode::TicketUnusable);
        order.ticketCents = *amount;
        order.ticketNo = ticketNo;
        order.ticketRecord = ticketRecord(ticket->ticketNo, ticket->ruleId, ticket->beginTime, ticket->endTime, state);
        order.appFee -= *amount / 100;
    }
    // Freight is reckoned on the goods total before the coupon.
    order.freightCents = state.shippingRule().freightCents(order.goodsCents);
    return {std::move(order), std::nullopt};
}

}  // namespace testshop
