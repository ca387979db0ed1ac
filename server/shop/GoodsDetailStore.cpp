/*
 * Reads one goods and everything its page shows from the catalogue tables with SQLite statements,
 * and also lists its options, reviews and coupon rules. Each query binds the goods id or rule id
 * and maps columns by position into the structs of GoodsDetailStore.h, so a query's select list
 * and its reader must change together. detail gathers the goods row first and returns nothing when
 * it is missing, then fills the images, parameters, description, gifts and the has-options flag
 * from separate queries, all under one ReadTransaction. The other methods each run a single query.
 */
#include "GoodsDetailStore.h"
#include "ReadTransaction.h"

namespace testshop {

namespace {

// The column indexes follow the select list shared by options and option: colour id, colour name,
// style id, style name, stock.
GoodsOption readOption(const Statement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4)};
}

// Indexes 0 to 6 follow kRuleColumns; new_customers_only is read as a number and any non-zero
// value counts as true.
TicketRule readRule(const Statement& row) {
    TicketRule rule;
    rule.id = row.text(0);
    rule.title = row.text(1);
    rule.amount = row.text(2);
    rule.spendLimit = row.text(3);
    rule.ticketType = row.text(4);
    rule.validDays = row.integer(5);
    rule.newCustomersOnly = row.integer(6) != 0;
    return rule;
}

// Both rule queries build their select list from this one string, so readRule's indexes stay in
// step with it.
constexpr const char* kRuleColumns = "id, title, amount, spend_limit, ticket_type, valid_days, new_customers_only";

}  // namespace

// An unknown id returns nullopt before any of the other tables is queried.
std::optional<GoodsDetail> GoodsDetailStore::detail(std::int64_t goodsId) {
    ReadTransaction reading(database_);
    Statement goods(database_, "SELECT id, name, price, market_price, discount, img_url, postage, points, sell_count, "
                               "fav_count, purchase_limit, have_ticket FROM goods WHERE id = ?");
    goods.bind(1, goodsId);
    if (!goods.step()) return std::nullopt;
    GoodsDetail detail;
    auto& s = detail.summary;
    s.id = goods.integer(0);
    s.name = goods.text(1);
    s.price = goods.text(2);
    s.marketPrice = goods.text(3);
    s.discount = goods.text(4);
    s.imgUrl = goods.text(5);
    detail.postage = goods.text(6);
    detail.points = goods.integer(7);
    detail.sellCount = goods.integer(8);
    detail.favCount = goods.integer(9);
    detail.purchaseLimit = goods.integer(10);
    detail.haveTicket = goods.integer(11) != 0;

    Statement images(database_, "SELECT url FROM goods_images WHERE goods_id = ? ORDER BY position");
    images.bind(1, goodsId);
    while (images.step()) detail.images.push_back(images.text(0));
    Statement params(database_, "SELECT name, value FROM goods_params WHERE goods_id = ? ORDER BY position");
    params.bind(1, goodsId);
    while (params.step()) detail.params.emplace_back(params.text(0), params.text(1));
    // haveParam is derived from the parameters just read, not from a column of the goods row.
    s.haveParam = !detail.params.empty();
    Statement items(database_, "SELECT type, content, img_width, img_height FROM goods_desc_items "
                               "WHERE goods_id = ? ORDER BY position");
    items.bind(1, goodsId);
    while (items.step()) detail.description.push_back({items.integer(0), items.text(1), items.integer(2), items.integer(3)});
    // The inner join drops any gift whose goods row is missing, so gifts can be fewer than the
    // goods_gifts rows. The gifts keep the order of f.position.
    Statement gifts(database_, "SELECT g.id, g.name, g.price, g.market_price, g.discount, g.img_url FROM goods_gifts f "
                               "JOIN goods g ON g.id = f.gift_id WHERE f.goods_id = ? ORDER BY f.position");
    gifts.bind(1, goodsId);
    while (gifts.step()) {
        GoodsSummary gift;
        gift.id = gifts.integer(0);
        gift.name = gifts.text(1);
        gift.price = gifts.text(2);
        gift.marketPrice = gifts.text(3);
        gift.discount = gifts.text(4);
        gift.imgUrl = gifts.text(5);
        detail.gifts.push_back(gift);
    }
    // EXISTS always yields exactly one row holding 0 or 1, so hasOptions is false only when the
    // goods has no option rows or the step fails.
    Statement options(database_, "SELECT EXISTS (SELECT 1 FROM goods_options WHERE goods_id = ?)");
    options.bind(1, goodsId);
    detail.hasOptions = options.step() && options.integer(0) != 0;
    return detail;
}

// Ordering by rowid gives the options in the order their rows were inserted. A goods with no
// options gives an empty list.
std::vector<GoodsOption> GoodsDetailStore::options(std::int64_t goodsId) {
    Statement select(database_, "SELECT color_id, color_name, style_id, style_name, stock FROM goods_options "
                                "WHERE goods_id = ? ORDER BY rowid");
    select.bind(1, goodsId);
    std::vector<GoodsOption> list;
    while (select.step()) list.push_back(readOption(select));
    return list;
}

// All three keys must match exactly, so an empty colour or style id finds only an option stored
// with an empty id.
std::optional<GoodsOption> GoodsDetailStore::option(std::int64_t goodsId, const std::string& colorId,
                                                    const std::string& styleId) {
    Statement select(database_, "SELECT color_id, color_name, style_id, style_name, stock FROM goods_options "
                                "WHERE goods_id = ? AND color_id = ? AND style_id = ?");
    select.bind(1, goodsId).bind(2, colorId).bind(3, styleId);
    if (!select.step()) return std::nullopt;
    return readOption(select);
}

// Both halves yield kind, place and the same five output columns. Customer rows sort by -rowid, so
// the highest rowid comes first, while catalogue rows sort by position. LIMIT and OFFSET then page
// over the merged list. A catalogue date is catalogue_start's seconds minus days_ago whole days,
// shifted eight hours ahead of UTC and cut to year-month-day. For example, days_ago 2 lies 172800
// seconds before the start.
std::vector<GoodsReview> GoodsDetailStore::reviews(std::int64_t goodsId, std::int64_t skip, std::int64_t take) {
    // The customers' own reviews, newest first, before the catalogue's.
    Statement select(database_, "SELECT nick_name, head_url, create_time, review_text, imgs FROM ("
                                "SELECT 0 AS kind, -rowid AS place, nick_name, head_url, create_time, review_text, "
                                "imgs FROM customer_reviews WHERE product_id = ? UNION ALL "
                                "SELECT 1, position, nick_name, head_url, strftime('%Y-%m-%d', (SELECT seconds FROM "
                                "catalogue_start) - days_ago * 86400, 'unixepoch', '+8 hours'), review_text, imgs FROM reviews "
                                "WHERE goods_id = ?) ORDER BY kind, place LIMIT ? OFFSET ?");
    // The customer_reviews placeholder gets the id as decimal text and the reviews placeholder
    // gets it as an integer. take fills LIMIT and skip fills OFFSET.
    select.bind(1, std::to_string(goodsId)).bind(2, goodsId).bind(3, take).bind(4, skip);
    std::vector<GoodsReview> list;
    while (select.step()) {
        GoodsReview review{select.text(0), select.text(1), select.text(2), select.text(3), {}};
        // The parse does not throw: invalid JSON or a value that is not an array leaves the review
        // without pictures. Entries that are not strings are skipped.
        auto pictures = nlohmann::json::parse(select.text(4), nullptr, false);
        if (pictures.is_array())
            for (auto& url : pictures)
                if (url.is_string()) review.pictures.push_back(url.get<std::string>());
        list.push_back(std::move(review));
    }
    return list;
}

std::vector<TicketRule> GoodsDetailStore::ticketRules() {
    // The rules come back in position order. An empty table gives an empty list.
    Statement select(database_, (std::string("SELECT ") + kRuleColumns + " FROM ticket_rules ORDER BY position").c_str());
    std::vector<TicketRule> list;
    while (select.step()) list.push_back(readRule(select));
    return list;
}

std::optional<TicketRule> GoodsDetailStore::ticketRule(const std::string& id) {
    Statement select(database_, (std::string("SELECT ") + kRuleColumns + " FROM ticket_rules WHERE id = ?").c_str());
    select.bind(1, id);
    if (!select.step()) return std::nullopt;
    return readRule(select);
}

}  // namespace testshop
