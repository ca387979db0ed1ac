#pragma once
// The demo catalogue in the shop's database: the class tree, brands, goods with their
// pictures, options and stock, parameters, description items and gifts, collections,
// hot words, the home feed and the coupon rules. It is read from the JSON files of
// <data>/catalogue (see scripts/make-demo-catalogue.py) and rebuilt at every start, so
// the files are the one source; other tables must not hold foreign keys into it.
//
// Tables (ids are the files' ids; prices are texts as shown, with cents for sorting):
//   classes(id, parent_id, level 1..3, name, img_url, banner, banner_class_id (the tail class a
//           top class's banner opens), position)
//   brands(id, name, img_url, top_class_id, ends_after_hours (0: no end))
//   goods(id, name, class_id (a tail class), sub_class_id, top_class_id, brand_id, price,
//         price_cents, market_price, discount, img_url, postage, points, sell_count,
//         fav_count, on_sale, purchase_limit, have_ticket, desc_html, search_text)
//   goods_images(goods_id, position, url)   goods_params(goods_id, position, name, value)
//   goods_options(goods_id, color_id, color_name, style_id, style_name, stock)
//   goods_desc_items(goods_id, position, type, content, img_width, img_height)
//   goods_gifts(goods_id, position, gift_id)
//   albums(id, title, img_url, ends_after_hours)   album_goods(album_id, position, goods_id)
//   hot_words(position, word)   feeds(name, body): "home", the home feed's references
//   ticket_rules(id, title, amount, spend_limit, ticket_type, valid_days, position, new_customers_only)
//   reviews(goods_id, position (newest first), nick_name, head_url, days_ago, review_text, imgs (JSON list))
//   catalogue_start(seconds): the shop's clock when the catalogue was loaded; the files give
//   times as hours or days from then, so a demo's sales run on and its reviews lie behind it.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

enum class GoodsOrder { Newest, SellCount, PriceAscending, PriceDescending };

struct GoodsQuery {
    std::int64_t classId = 0;       // a class of any level; 0 for every class
    std::int64_t brandId = 0;       // 0 for every brand
    std::int64_t collectionId = 0;  // 0: not a collection; else only its goods
    std::string keyword;            // found in the name, the class names or the brand name
    GoodsOrder order = GoodsOrder::Newest;
    std::int64_t skip = 0;
    std::int64_t take = 10;
};

// What a list tile and a content record show of one goods.
struct GoodsSummary {
    std::int64_t id = 0;
    std::string name, price, marketPrice, discount, imgUrl;
    bool haveParam = false;
};

enum class ListKind { Class, Brand, Collection };

// What a content record shows of a goods list: a class, a brand or a collection.
struct ListSummary {
    std::int64_t id = 0;
    int level = 0;  // classes: 1 top, 2 sub, 3 tail
    std::string title, imgUrl, lowestPrice, endTime;
};

class CatalogueStore {
public:
    explicit CatalogueStore(ShopDatabase& database);

    // Replaces the catalogue with the files of the folder; a folder without them leaves
    // the catalogue empty. Throws std::runtime_error naming the file at fault. The files
    // are read into a database of their own in the temporary folder the first time, and
    // copied from there by every later shop (tests start many). `start` is the shop's clock.
    void load(const std::filesystem::path& folder, std::int64_t start);

    std::vector<GoodsSummary> goods(const GoodsQuery& query);
    // SQLite's plan for that list, one step a line, to check which indexes it walks.
    std::string goodsQueryPlan(const GoodsQuery& query);
    std::optional<GoodsSummary> goodsById(std::int64_t id);
    std::optional<ListSummary> list(ListKind kind, std::int64_t id);
    std::optional<std::string> document(const std::string& name);  // a feed's JSON text
    std::int64_t goodsCount();

private:
    ShopDatabase& database_;
};

}  // namespace testshop
