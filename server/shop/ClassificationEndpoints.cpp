// The find-goods tab: every top class with the tail classes under it, and a goods's
// description page as one HTML text.

#include <regex>

#include "FieldRules.h"
#include "ReadTransaction.h"
#include "ShopRouter.h"

namespace testshop {

namespace {

// "Class/More": [{Name, TailClasses: [{ID, Name, ImgUrl}]}] in the catalogue's order.
ShopReply classesWithTails(const ShopRequest&, ShopState& state) {
    ReadTransaction reading(state.database);
    auto classes = nlohmann::json::array();
    Statement tops(state.database, "SELECT id, name FROM classes WHERE level = 1 ORDER BY position, id");
    Statement tails(state.database,
                    "SELECT t.id, t.name, t.img_url FROM classes t JOIN classes s ON t.parent_id = s.id "
                    "WHERE t.level = 3 AND s.parent_id = ? ORDER BY s.position, s.id, t.position, t.id");
    while (tops.step()) {
        auto list = nlohmann::json::array();
        tails.reset().bind(1, tops.integer(0));
        while (tails.step())
            list.push_back({{"ID", tails.integer(0)}, {"Name", tails.text(1)}, {"ImgUrl", state.link(tails.text(2))}});
        classes.push_back({{"Name", tops.text(1)}, {"TailClasses", list}});
    }
    return ShopReply::success(classes);
}

// The description is loaded without a base address, so its pictures get the shop's.
std::string withAbsolutePictures(const std::string& html, const ShopState& state) {
    static const std::regex source(R"~(src="(/[^"]*)")~");
    std::string result;
    auto last = html.cbegin();
    for (std::sregex_iterator it(html.begin(), html.end(), source), end; it != end; ++it) {
        result.append(last, (*it)[0].first);
        result += "src=\"" + state.link((*it)[1].str()) + "\"";
        last = (*it)[0].second;
    }
    result.append(last, html.cend());
    return result;
}

// "Product/ProductDesc?productid=": Data is the goods's description HTML.
ShopReply goodsDescription(const ShopRequest& request, ShopState& state) {
    auto id = wholeNumber(request.fields.text("productid"));
    if (!id || *id <= 0) return ShopReply::refusal(ShopCode::BadRequest);
    Statement select(state.database, "SELECT desc_html FROM goods WHERE id = ?");
    select.bind(1, *id);
    if (!select.step()) return ShopReply::refusal(ShopCode::GoodsUnknown);
    return ShopReply::success(withAbsolutePictures(select.text(0), state));
}

}  // namespace

void addClassificationEndpoints(ShopRouter& router) {
    router.add("/Class/More", Signing::IfPresent, classesWithTails);
    router.add("/Product/ProductDesc", Signing::IfPresent, goodsDescription);
}

}  // namespace testshop
