// The customer's cart: its lines with the goods as the catalogue has them now, goods
// recommended beside them, and taking a line out.

#include "ContentRecords.h"
#include "FieldRules.h"
#include "GoodsDetailStore.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"

namespace testshop {

namespace {

// Sets how many best sellers recommendedGoods asks for; it is the page size of that query.
constexpr std::int64_t kRecommendedGoods = 6;

// Builds one cart line's record from the catalogue as it is now. A goods without a detail gives
// null, which cartList drops from the list. A line whose colour and style pair has no option in
// the store is still shown, with empty colour and style names. OrderNo and OrderCase are blank
// because a cart line belongs to no order yet.
nlohmann::json cartLineJson(const CartLine& line, ShopState& state) {
    GoodsDetailStore store(state.database);
    auto detail = store.detail(line.goodsId);
    if (!detail) return nullptr;
    auto option = store.option(line.goodsId, line.colorId, line.styleId);
    const auto& goods = detail->summary;
    return {{"OrderNo", ""},
            {"OrderCase", 0},
            {"Product_ID", std::to_string(goods.id)},
            {"Name", goods.name},
            {"ImgUrl", state.link(goods.imgUrl)},
            {"Price", goods.price},
            {"MarketPrice", goods.marketPrice},
            {"Limit", std::to_string(detail->purchaseLimit)},
            {"Color_id", line.colorId},
            {"Color_Nm", option ? option->colorName : ""},
            {"Style_id", line.styleId},
            {"Style_Nm", option ? option->styleName : ""},
            {"Num", line.count}};
}

}  // namespace

// Goods the shop recommends beside a cart or a finished order: its best sellers.
nlohmann::json recommendedGoods(ShopState& state) {
    // Orders by sell count, with ties broken by goods id in orderClause, and takes the first
    // kRecommendedGoods. Each goods is turned into a content record.
    GoodsQuery query;
    query.order = GoodsOrder::SellCount;
    query.take = kRecommendedGoods;
    nlohmann::json list = nlohmann::json::array();
    for (auto& goods : state.catalogue.goods(query)) list.push_back(goodsContentRecord(goods, state));
    return list;
}

namespace {

// Refused unless a customer is signed in, and the refusal is returned as it is. CartStore::lines
// gives the lines oldest first, so the reply keeps the order in which they were added.
ShopReply cartList(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    nlohmann::json lines = nlohmann::json::array();
    for (auto& line : state.carts.lines(customer.cusNo)) {
        auto record = cartLineJson(line, state);
        if (!record.is_null()) lines.push_back(std::move(record));  // goods no longer on sale drop out
    }
    return ShopReply::success({{"CartList", lines}, {"ADList", recommendedGoods(state)}});
}

// Product_ID must be a whole number. A missing Color_ID or Style_ID becomes empty text, so it
// matches only a line stored with empty ids. CartLineUnknown means no line matched, so nothing was
// removed.
ShopReply cartDelete(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto goodsId = wholeNumber(request.fields.text("Product_ID"));
    if (!goodsId) return ShopReply::refusal(ShopCode::BadRequest);
    if (!state.carts.remove(customer.cusNo, *goodsId, request.fields.text("Color_ID").value_or(""),
                            request.fields.text("Style_ID").value_or("")))
        return ShopReply::refusal(ShopCode::CartLineUnknown);
    return ShopReply::success(nullptr, "删除成功");
}

}  // namespace

// Only the delete is registered with Effect::Changes. Both routes need a signed-in customer.
void addCartEndpoints(ShopRouter& router) {
    router.add("/Account/CartList", Signing::Required, cartList);
    router.add("/Account/CartDelete", Signing::Required, cartDelete, Effect::Changes);
}

}  // namespace testshop
