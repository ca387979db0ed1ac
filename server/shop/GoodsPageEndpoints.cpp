// The goods page: a goods with everything its page shows, its options, its reviews, and
// putting it into the customer's cart.

#include "ContentRecords.h"
#include "FieldRules.h"
#include "PagingFields.h"
#include "GoodsDetailStore.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"

namespace testshop {

namespace {

// The largest Num one cart add may carry. Stock and the per-customer limit are checked separately.
constexpr std::int64_t kLargestCartCount = 999;

// A missing or non-numeric Product_ID, or one that is zero or negative, yields no id, and every
// caller turns that into BadRequest.
std::optional<std::int64_t> pageGoodsIdOf(const ShopRequest& request) {
    auto id = wholeNumber(request.fields.text("Product_ID"));
    if (!id || *id <= 0) return std::nullopt;
    return id;
}

// Picture addresses go through state.link: the goods image, the gallery and the description items
// of type 1. Text items of type 2 pass through unchanged. Counts are sent as decimal strings,
// while HaveParam, Havegift and HaveTicket are booleans and Haveitems is the string "1" or "0".
nlohmann::json detailJson(const GoodsDetail& detail, ShopState& state) {
    const auto& s = detail.summary;
    nlohmann::json images = nlohmann::json::array(), params = nlohmann::json::array();
    nlohmann::json items = nlohmann::json::array(), gifts = nlohmann::json::array();
    for (auto& url : detail.images) images.push_back({{"Url", state.link(url)}});
    for (auto& [name, value] : detail.params) params.push_back({{"Name", name}, {"Value", value}});
    for (auto& item : detail.description)
        items.push_back({{"Type", item.type},
                         {"Content", item.type == 1 ? state.link(item.content) : item.content},
                         {"ImgWidth", item.width},
                         {"ImgHeight", item.height}});
    // The same gift records fill both ProductGift and ADList below.
    for (auto& gift : detail.gifts) gifts.push_back(goodsContentRecord(gift, state));
    return {
        {"Product_ID", std::to_string(s.id)},
        {"Name", s.name},
        {"Price", s.price},
        {"MarketPrice", s.marketPrice},
        {"Discount", s.discount},
        {"ImgUrl", state.link(s.imgUrl)},
        {"Imgs", images},
        {"HaveParam", s.haveParam},
        {"ProductGift", gifts},
        {"ADList", gifts},
        {"Points", std::to_string(detail.points)},
        {"Postage", detail.postage},
        {"SellCount", std::to_string(detail.sellCount)},
        {"FavCount", std::to_string(detail.favCount)},
        {"Limit", std::to_string(detail.purchaseLimit)},
        {"Haveitems", detail.hasOptions ? "1" : "0"},
        {"Havegift", !detail.gifts.empty()},
        {"HaveTicket", detail.haveTicket},
        {"ProductParams", params},
        {"ProductDesc", {{"List", items}}},
    };
}

ShopReply productDetail(const ShopRequest& request, ShopState& state) {
    auto id = pageGoodsIdOf(request);
    if (!id) return ShopReply::refusal(ShopCode::BadRequest);
    // Unknown goods are refused with GoodsUnknown, kept apart from the BadRequest given for an
    // unusable id.
    auto detail = GoodsDetailStore(state.database).detail(*id);
    if (!detail) return ShopReply::refusal(ShopCode::GoodsUnknown);
    return ShopReply::success(detailJson(*detail, state));
}

ShopReply productItems(const ShopRequest& request, ShopState& state) {
    auto id = pageGoodsIdOf(request);
    if (!id) return ShopReply::refusal(ShopCode::BadRequest);
    GoodsDetailStore store(state.database);
    // The goods is looked up first, so an unknown id gets GoodsUnknown rather than NoOptions.
    if (!store.detail(*id)) return ShopReply::refusal(ShopCode::GoodsUnknown);
    auto options = store.options(*id);
    // A goods that exists but has no option rows is refused instead of answered with an empty
    // list.
    if (options.empty()) return ShopReply::refusal(ShopCode::NoOptions);
    nlohmann::json list = nlohmann::json::array();
    for (auto& o : options)
        list.push_back({{"Color_ID", o.colorId}, {"Color_Nm", o.colorName}, {"Style_ID", o.styleId},
                        {"Style_Nm", o.styleName}, {"Stock", o.stock}});
    return ShopReply::success(list);
}

// Reviews are public: anyone may read them, signed in or not.
ShopReply reviewList(const ShopRequest& request, ShopState& state) {
    auto id = pageGoodsIdOf(request);
    if (!id) return ShopReply::refusal(ShopCode::BadRequest);
    // An unusable page refuses with the refusal readPage supplies. Otherwise skip and take go
    // straight into the store's LIMIT and OFFSET.
    auto page = readPage(request, {PageStyle::PageNumber});
    if (!page) return *page.refusal;
    nlohmann::json list = nlohmann::json::array();
    for (auto& review : GoodsDetailStore(state.database).reviews(*id, page.skip, page.take)) {
        nlohmann::json pictures = nlohmann::json::array();
        for (auto& url : review.pictures) pictures.push_back({{"ImgUrl", state.link(url)}});
        // An empty head address stays empty instead of being passed to state.link.
        list.push_back({{"HeadUrl", review.headUrl.empty() ? "" : state.link(review.headUrl)},
                        {"NickName", review.nickName},
                        {"CreateTime", review.createTime},
                        {"ReviewText", review.text},
                        {"Imgs", pictures}});
    }
    return ShopReply::success(list);
}

// A line of the same goods and option grows; the option must be one of the goods, and the
// count stays within the option's stock and the goods' limit per customer.
ShopReply cartAdd(const ShopRequest& request, ShopState& state) {
    // The sign-in check runs before any field is validated, so an unsigned request is refused for
    // that even when its fields are bad.
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto id = pageGoodsIdOf(request);
    auto num = wholeNumber(request.fields.text("Num"));
    // Num must be a whole number from 1 to kLargestCartCount. A missing or bad goods id is refused
    // with the same code.
    if (!id || !num || *num < 1 || *num > kLargestCartCount) return ShopReply::refusal(ShopCode::BadRequest);
    GoodsDetailStore store(state.database);
    auto detail = store.detail(*id);
    if (!detail) return ShopReply::refusal(ShopCode::GoodsUnknown);
    if (!detail->hasOptions) return ShopReply::refusal(ShopCode::NoOptions, "该商品没有分类,不能加入购物车");
    // A missing Color_ID or Style_ID becomes the empty string, which store.option must then match
    // exactly.
    auto colorId = request.fields.text("Color_ID").value_or("");
    auto styleId = request.fields.text("Style_ID").value_or("");
    auto option = store.option(*id, colorId, styleId);
    if (!option) return ShopReply::refusal(ShopCode::OptionUnknown);
    auto& carts = state.carts;
    // Stock is checked for this one line, covering goods, colour and style. For example, with
    // stock 5, 3 already in the cart and Num 3, the total of 6 exceeds 5, so the add is refused.
    if (carts.countOfLine(customer.cusNo, *id, colorId, styleId) + *num > option->stock)
        return ShopReply::refusal(ShopCode::OutOfStock);
    // The limit counts every option of the goods together, and a limit of 0 skips the check. For
    // example, with a limit of 4, 2 already in the cart and Num 3, the total of 5 exceeds 4.
    if (detail->purchaseLimit > 0 && carts.countOfGoods(customer.cusNo, *id) + *num > detail->purchaseLimit)
        return ShopReply::refusal(ShopCode::OverLimit,
                                  "该商品每人限购" + std::to_string(detail->purchaseLimit) + "件");
    carts.add(customer.cusNo, *id, colorId, styleId, *num);
    return ShopReply::success(nullptr, "添加成功");
}

}  // namespace

void addGoodsPageEndpoints(ShopRouter& router) {
    router.add("/Product/ProductDetailV2", Signing::Required, productDetail);
    router.add("/Product/ProductItem", Signing::Required, productItems);
    // The goods page signs its review preview; the review list sends it unsigned.
    router.add("/Product/ProductReviewList", Signing::IfPresent, reviewList);
    // Only the cart add is registered as changing state. The three reads are not.
    router.add("/Account/CartAdd", Signing::Required, cartAdd, Effect::Changes);
}

}  // namespace testshop
