#pragma once
// What the goods page reads of the catalogue: one goods with its pictures, parameters,
// description and gifts, its colour and style options with their stock, its reviews and
// the coupon rules. Read only; the tables are the catalogue's (CatalogueStore.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CatalogueStore.h"

namespace testshop {

struct GoodsOption {
    std::string colorId, colorName, styleId, styleName;
    std::int64_t stock = 0;
};

struct DescriptionItem {
    std::int64_t type = 0;  // 1 a picture, 2 a text
    std::string content;
    std::int64_t width = 0, height = 0;
};

struct GoodsDetail {
    GoodsSummary summary;
    std::string postage;
    std::int64_t points = 0, sellCount = 0, favCount = 0, purchaseLimit = 0;  // limit 0: none
    bool haveTicket = false;
    std::vector<std::string> images;
    std::vector<std::pair<std::string, std::string>> params;  // name, value
    std::vector<DescriptionItem> description;
    std::vector<GoodsSummary> gifts;
    bool hasOptions = false;
};

struct GoodsReview {
    std::string nickName, headUrl, createTime, text;
    std::vector<std::string> pictures;
};

struct TicketRule {
    std::string id, title, amount, spendLimit, ticketType;
    std::int64_t validDays = 0;
    bool newCustomersOnly = false;
};

class GoodsDetailStore {
public:
    explicit GoodsDetailStore(ShopDatabase& database) : database_(database) {}

    std::optional<GoodsDetail> detail(std::int64_t goodsId);
    std::vector<GoodsOption> options(std::int64_t goodsId);
    std::optional<GoodsOption> option(std::int64_t goodsId, const std::string& colorId, const std::string& styleId);
    // A page of the goods' reviews, newest first: the customers' own, then the catalogue's.
    std::vector<GoodsReview> reviews(std::int64_t goodsId, std::int64_t skip, std::int64_t take);
    std::vector<TicketRule> ticketRules();
    std::optional<TicketRule> ticketRule(const std::string& id);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
