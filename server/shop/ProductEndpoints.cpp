// Goods lists: by class, brand or keyword, and a collection's goods, ten to a page.

#include "ContentRecords.h"
#include "FieldRules.h"
#include "PagingFields.h"
#include "ShopRouter.h"

namespace testshop {

namespace {

// A number field: absent or empty gives the fallback; anything but a whole number fails.
std::optional<std::int64_t> numberField(const ShopRequest& request, const char* name, std::int64_t fallback) {
    auto text = request.fields.text(name);
    if (!text || text->empty()) return fallback;
    return wholeNumber(text);
}

std::optional<GoodsOrder> orderOf(const ShopRequest& request) {
    // An absent OrderBy sorts newest first, as an empty one does. OrderByDesc matters only for
    // price: only the exact text "DESC" sorts high to low, and anything else sorts low to high.
    auto by = request.fields.text("OrderBy").value_or("new");
    auto direction = request.fields.text("OrderByDesc").value_or("");
    if (by.empty() || by == "new") return GoodsOrder::Newest;
    if (by == "sellcount") return GoodsOrder::SellCount;
    if (by == "price") return direction == "DESC" ? GoodsOrder::PriceDescending : GoodsOrder::PriceAscending;
    // Any other OrderBy is refused rather than ignored, so both lists answer BadRequest.
    return std::nullopt;
}

ShopReply goodsPage(const GoodsQuery& query, ShopState& state) {
    auto list = nlohmann::json::array();
    // Goods come back in the catalogue's order for the query; an empty page still succeeds, with
    // an empty list.
    for (auto& goods : state.catalogue.goods(query)) list.push_back(goodsContentRecord(goods, state));
    return ShopReply::success(list);
}

ShopReply productList(const ShopRequest& request, ShopState& state) {
    // ProductList pages by skip and take, the collection list by page number; readPage turns
    // either into skip and take, or into a refusal that is returned as is.
    auto page = readPage(request, {PageStyle::SkipTake, false});
    if (!page) return *page.refusal;
    auto brand = numberField(request, "Brand_Id", 0);
    auto cate = numberField(request, "CateId", 0);
    auto order = orderOf(request);
    // All three fields are checked before any query, so one bad field refuses the whole request.
    if (!brand || !cate || !order) return ShopReply::refusal(ShopCode::BadRequest);
    GoodsQuery query;
    query.skip = page.skip;
    query.take = page.take;
    query.brandId = *brand;
    query.classId = *cate;
    query.order = *order;
    query.keyword = request.fields.text("KeyWord").value_or("");
    return goodsPage(query, state);
}

ShopReply collectionList(const ShopRequest& request, ShopState& state) {
    auto page = readPage(request, {PageStyle::PageNumber, false});
    if (!page) return *page.refusal;
    auto collection = wholeNumber(request.fields.text("CollectionID"));
    auto order = orderOf(request);
    // Unlike the brand and class, CollectionID has no fallback: it must be given, and it must be
    // above zero.
    if (!collection || !order || *collection <= 0) return ShopReply::refusal(ShopCode::BadRequest);
    GoodsQuery query;
    query.collectionId = *collection;
    query.skip = page.skip;
    query.take = page.take;
    query.order = *order;
    return goodsPage(query, state);
}

}  // namespace

// ProductList is registered through the short form; the collection list needs the full Endpoint so
// it can set signedUnder.
void addProductEndpoints(ShopRouter& router) {
    router.add("/Product/ProductList", Signing::Required, productList);
    // The app signs the collection list under the goods list's path.
    Endpoint collections;
    collections.path = "/Product/ProductCollectionList";
    collections.signing = Signing::Required;
    collections.signedUnder = "/Product/ProductList";
    collections.handle = collectionList;
    router.add(std::move(collections));
}

}  // namespace testshop
