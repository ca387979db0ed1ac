// The customer's favourite goods: list, add and delete.

#include <algorithm>

#include "ContentRecords.h"
#include "FieldRules.h"
#include "PagingFields.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"

namespace testshop {

namespace {

std::optional<std::int64_t> goodsIdOf(const ShopRequest& request) {
    auto id = wholeNumber(request.fields.text("Product_ID"));
    if (!id || *id <= 0) return std::nullopt;
    return id;
}

ShopReply favouriteList(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto page = readPage(request, {PageStyle::SkipTake, false});
    if (!page) return *page.refusal;
    auto keyword = request.fields.nonEmptyText("KeyWords").value_or("");
    // Goods gone from the catalogue drop out of the list; the keyword filters by name.
    std::vector<GoodsSummary> kept;
    for (auto id : state.favourites.list(customer.cusNo)) {
        auto goods = state.catalogue.goodsById(id);
        if (goods && (keyword.empty() || goods->name.find(keyword) != std::string::npos)) kept.push_back(*goods);
    }
    auto list = nlohmann::json::array();
    for (auto i = page.skip; i < static_cast<std::int64_t>(kept.size()) && i < page.skip + page.take; ++i)
        list.push_back(goodsContentRecord(kept[static_cast<std::size_t>(i)], state));
    return ShopReply::success(list);
}

ShopReply favouriteAdd(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto id = goodsIdOf(request);
    if (!id) return ShopReply::refusal(ShopCode::BadRequest);
    if (!state.catalogue.goodsById(*id)) return ShopReply::refusal(ShopCode::GoodsUnknown);
    state.favourites.add(customer.cusNo, *id);
    return ShopReply::success("", "收藏成功");
}

ShopReply favouriteDelete(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto id = goodsIdOf(request);
    if (!id) return ShopReply::refusal(ShopCode::BadRequest);
    // Deleting a favourite that is already gone leaves the same list: done either way.
    state.favourites.remove(customer.cusNo, *id);
    return ShopReply::success("", "删除成功");
}

}  // namespace

void addFavouriteEndpoints(ShopRouter& router) {
    // The favourites board sends list and delete unsigned; the goods page signs its delete.
    router.add("/Account/CusProductFavList", Signing::IfPresent, favouriteList);
    router.add("/Account/CusProductFavDelete", Signing::IfPresent, favouriteDelete);
    router.add("/Product/ProductFavAdd", Signing::Required, favouriteAdd);
}

}  // namespace testshop
