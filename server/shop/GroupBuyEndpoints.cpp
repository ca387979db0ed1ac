// Group buys: the paged list, one group buy, and a customer's assist.

#include "GroupBuyStore.h"
#include "PagingFields.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"

namespace testshop {

namespace {

// A goods id with no catalogue entry still yields a record, with an empty name, image and market
// price.
nlohmann::json groupBuyRecord(const GroupBuy& groupBuy, ShopState& state) {
    auto now = state.now();
    auto status = state.groupBuys.status(groupBuy, now);
    auto goods = state.catalogue.goodsById(groupBuy.goodsId);
    // TStatus carries the GroupBuyState as its integer value. Seconds counts down to the opening
    // before the buy opens, and to the end afterwards.
    return {{"GroupID", groupBuy.id},
            {"Product_ID", std::to_string(groupBuy.goodsId)},
            {"Name", goods ? goods->name : ""},
            {"ImgUrl", goods ? state.link(goods->imgUrl) : ""},
            // The price the group buy is measured against: the goods' own when it has no old one.
            {"MarketPrice", !goods ? "" : goods->marketPrice.empty() ? goods->price : goods->marketPrice},
            {"GroupPrice", groupBuy.groupPrice},
            {"NeedNum", groupBuy.needNum},
            {"JoinNum", status.joinNum},
            {"TStatus", static_cast<int>(status.state)},
            {"Seconds", status.seconds},
            {"BeginTime", chinaDateTime(groupBuy.beginTime)},
            {"EndTime", chinaDateTime(groupBuy.endTime)}};
}

ShopReply groupBuyList(const ShopRequest& request, ShopState& state) {
    auto page = readPage(request, {PageStyle::PageNumber, false});
    if (!page) return *page.refusal;
    auto open = state.groupBuys.current(state.now());
    nlohmann::json list = nlohmann::json::array();
    // Indexes stop at the end of the open list, so a page past it comes back empty. For example,
    // skip 10 and take 10 with 6 open buys gives an empty list.
    for (auto index = page.skip; index < page.skip + page.take && index < static_cast<std::int64_t>(open.size()); ++index)
        list.push_back(groupBuyRecord(open[static_cast<std::size_t>(index)], state));
    return ShopReply::success(list);
}

ShopReply groupBuyDetail(const ShopRequest& request, ShopState& state) {
    auto id = request.fields.nonEmptyText("GroupID");
    if (!id) return ShopReply::refusal(ShopCode::BadRequest);
    // find searches every stored group buy, including ended ones, so their details can still be
    // shown.
    auto groupBuy = state.groupBuys.find(*id);
    if (!groupBuy) return ShopReply::refusal(ShopCode::GroupBuyUnknown);
    return ShopReply::success(groupBuyRecord(*groupBuy, state));
}

ShopReply groupBuyJoin(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto id = request.fields.nonEmptyText("GroupID");
    if (!id) return ShopReply::refusal(ShopCode::BadRequest);
    // Each store outcome maps to its own refusal code. Only Joined answers with success.
    switch (state.groupBuys.join(*id, customer.cusNo, state.now())) {
        case JoinOutcome::Joined: return ShopReply::success(nullptr, "助力成功");
        case JoinOutcome::Unknown: return ShopReply::refusal(ShopCode::GroupBuyUnknown);
        case JoinOutcome::NotOpen: return ShopReply::refusal(ShopCode::GroupBuyNotOpen);
        case JoinOutcome::Formed: return ShopReply::refusal(ShopCode::GroupBuyFormed);
        case JoinOutcome::Ended: return ShopReply::refusal(ShopCode::GroupBuyEnded);
        case JoinOutcome::AlreadyJoined: return ShopReply::refusal(ShopCode::GroupBuyJoined);
    }
    // Reached only by an outcome value none of the cases names.
    return ShopReply::refusal(ShopCode::ServerFault);
}

}  // namespace

void addGroupBuyEndpoints(ShopRouter& router) {
    // The app sends all three unsigned; an assist is the signed-in customer's own.
    router.add("/Activity/GroupByList", Signing::IfPresent, groupBuyList);
    router.add("/Activity/GroupByDetail", Signing::IfPresent, groupBuyDetail);
    router.add("/Activity/GroupByJoin", Signing::IfPresent, groupBuyJoin, Effect::Changes);
}

}  // namespace testshop
