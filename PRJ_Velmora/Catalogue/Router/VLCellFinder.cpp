/*
 * Turns content records into models, opens boards for them, and makes and sizes the home feed's
 * rows. modelFromDic reads ActionData.ActionType and picks an album, goods or web-page builder;
 * each builder takes ids from ActionData and shown fields from ShowData. modelClick looks up the
 * model's className() in the route table. cellFromModel walks a fixed list of cell kinds, and the
 * first kind that accepts the model decides the reuse identifier and the cell class.
 */
#include "Catalogue/Router/VLCellFinder.h"
#include "AppCore/Network/VLReplyText.h"

#include <set>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Goods/VLGoodsText.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Home/Feed/VLClassificationModel.h"
#include "Catalogue/Home/Feed/VLHotSellModel.h"
#include "Catalogue/Home/Feed/VLNoTitleCell.h"
#include "Catalogue/Home/Feed/VLTitleAndBtnCell.h"
#include "Catalogue/Home/Feed/VLTitleAndImageCell.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Router/VLContentRoutes.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "QXControls/Categories/UITableViewCell/UITableViewCell+Expand.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "uikit/UINavigationController.h"
#include "uikit/scroll/UITableView.h"

namespace {

using vlgoods::optionalText;
using vlgoods::text;

// These ActionTypes make albums, each paired with the ActionData key that holds its list id.
// nullptr marks every other type, and modelFromDic relies on it to try goods and web pages next.
const char* albumKeyFor(std::int64_t type) {
    switch (type) {
        case 10: return "TopClassID";
        case 20: return "SubClassID";
        case 30: return "TailClassID";
        case 50: return "BrandID";
        case 90: return "CollectionID";
        default: return nullptr;
    }
}

// For example, type 50 with ActionData {BrandID: ...} gives a type-50 album whose albumId is that
// BrandID. Its picture, end time and price come from ShowData.
std::shared_ptr<NSObject> albumFrom(std::int64_t type, const Value& action, const Value& show) {
    auto album = std::make_shared<VLAlbumModel>();
    album->type = std::uint64_t(type);
    album->albumId = text(action[albumKeyFor(type)]);
    album->thumb = text(show["ImgUrl"]);
    album->endTime = text(show["EndTime"]);
    album->lowestPrice = replyNumberText(show["Price"]);
    // The action's own title wins, even a null one.
    album->title = action.contains("Title") ? text(action["Title"]) : text(show["Title"]);
    return album;
}

// The ids and the picture stay optional, while the name and both prices are set as text. Ids come
// from ActionData and everything shown comes from ShowData.
std::shared_ptr<NSObject> goodsFrom(const Value& action, const Value& show) {
    auto goods = std::make_shared<VLShopping>();
    goods->goodId = optionalText(action["GoodsID"]);
    goods->urlImage = optionalText(show["ImgUrl"]);
    goods->name = text(show["Title"]);
    goods->present = replyNumberText(show["Price"]);
    goods->product_ID = optionalText(action["ProductID"]);
    goods->original = replyNumberText(show["MarketPrice"]);
    goods->setDiscount(optionalText(show["Discount"]));
    // Any HaveParam, whatever its value, marks a goods with parameters.
    goods->haveParam = show.contains("HaveParam");
    return goods;
}

std::shared_ptr<NSObject> webPageFrom(const Value& action, const Value& show) {
    auto page = std::make_shared<VLWebUrlModel>();
    page->webUrl = optionalText(action["Url"]);
    page->urlImage = optionalText(show["ImgUrl"]);
    page->titleStr = optionalText(show["Title"]);
    return page;
}

// The home feed's cells by model: identifier and how to make and fill the cell. Models
// without an entry get an empty plain row.
struct FeedCell {
    std::function<bool(const NSObject&)> matches;
    // A reuse identifier must stay tied to one cell class, because fill casts any cell dequeued
    // under it to that class.
    std::string identifier;
    std::function<std::shared_ptr<UITableViewCell>(const std::string& identifier)> make;
    std::function<void(UITableViewCell&, const std::shared_ptr<NSObject>&, VLCellFinder::ModelBlock)> fill;
};

// Binds a kind to Cell. make builds a Cell with the identifier, and fill passes the model and the
// tap block to its setCellData.
template <class Cell>
FeedCell feedCell(std::function<bool(const NSObject&)> matches, std::string identifier) {
    return {std::move(matches), std::move(identifier),
            [](const std::string& id) -> std::shared_ptr<UITableViewCell> { return std::make_shared<Cell>(id); },
            [](UITableViewCell& cell, const std::shared_ptr<NSObject>& model, VLCellFinder::ModelBlock block) {
                static_cast<Cell&>(cell).setCellData(model, std::move(block));
            }};
}

// Only brand (50) and collection (90) albums get this row. Class albums (10, 20, 30) fall through
// to the plain row.
bool isListAlbum(const NSObject& model) {
    auto* album = dynamic_cast<const VLAlbumModel*>(&model);
    return album && (album->type == 50 || album->type == 90);
}

template <class Model>
bool isA(const NSObject& model) {
    return dynamic_cast<const Model*>(&model) != nullptr;
}

// Built once, on first use. The order matters, because cellFromModel stops at the first match.
const std::vector<FeedCell>& feedCells() {
    static const std::vector<FeedCell> cells = {
        feedCell<VLTitleAndImageCell>(isA<VLHotSellModel>, "index_list"),
        feedCell<VLTitleAndBtnCell>(isA<VLClassificationModel>, "index_lists"),
        feedCell<VLNoTitleCell>(isListAlbum, "section_lists"),
        feedCell<VLNoTitleCell>(isA<VLWebUrlModel>, "section_web"),
    };
    return cells;
}

}  // namespace

std::shared_ptr<NSObject> VLCellFinder::modelFromDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    Value action = asNSDictionary(record["ActionData"]);
    Value show = asNSDictionary(record["ShowData"]);
    Value typeValue = action["ActionType"];
    // Any other kind of ActionType, or none at all, becomes 0. No builder takes 0, so such a
    // record gives nullptr.
    std::int64_t type = typeValue.isNumber() || typeValue.isText() ? asInteger(typeValue) : 0;
    if (albumKeyFor(type)) return albumFrom(type, action, show);
    if (type == 40) return goodsFrom(action, show);
    if (type == 60) return webPageFrom(action, show);
    // Said once for each type: a feed of a hundred such records makes one line, not a hundred.
    static std::set<std::int64_t> reported;
    // The set stops growing at 100 types, which bounds its memory. An absent ActionData writes no
    // line.
    if (!action.isAbsent() && reported.size() < 100 && reported.insert(type).second)
        NSLog("VLCellFinder: a content record of ActionType %lld opens nothing", (long long)type);
    return nullptr;
}

void VLCellFinder::modelClick(const std::shared_ptr<NSObject>& model, const std::shared_ptr<UIViewController>& board) {
    if (!model) return;
    auto navigation = board ? board->navigationController() : nullptr;
    if (!navigation) return;
    // The first route whose name equals the model's exact className() decides. A factory that
    // returns nullptr ends the call with nothing pushed and no log line.
    for (const auto& route : vlContentRoutes()) {
        if (route.modelClass != model->className()) continue;
        if (auto opened = route.makeBoard(model)) navigation->pushViewController(opened, true);
        return;
    }
    NSLog("VLCellFinder: no board opens a %s", model->className().c_str());
}

std::shared_ptr<UITableViewCell> VLCellFinder::cellFromModel(const std::shared_ptr<NSObject>& model, UITableView& table,
                                                             ModelBlock block) {
    for (const auto& kind : feedCells()) {
        // A null model matches no kind and gets the plain row.
        if (!model || !kind.matches(*model)) continue;
        auto cell = table.dequeueReusableCellWithIdentifier(kind.identifier);
        // Selection highlighting is turned off only on new cells; reused cells had it turned off
        // when they were made.
        if (!cell) {
            cell = kind.make(kind.identifier);
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        }
        kind.fill(*cell, model, std::move(block));
        return cell;
    }
    // The fallback for null and unmatched models is an empty cell, and the block is never called.
    auto cell = table.dequeueReusableCellWithIdentifier("unknow");
    if (!cell) {
        cell = initWithReuseIdentifier("unknow");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    return cell;
}

double VLCellFinder::cellHeightFromModel(const std::shared_ptr<NSObject>& model) {
    double width = VLScreen::share().width();
    if (!model) return 0;
    // On a 375-point screen: 345/2.26 ≈ 152.7, plus 330·0.5/1.65 = 100, plus 45, gives about 297.7
    // points.
    if (model->className() == "VLHotSellModel") return (width - 30) / 2.26 + (width - 45) * 0.5 / 1.65 + 45;
    // Only brand albums (type 50) get a height, about 152.7 on a 375-point screen. Other albums
    // get 0, as do models with no case here.
    if (auto album = std::dynamic_pointer_cast<VLAlbumModel>(model)) return album->type == 50 ? (width - 30) / 2.26 : 0;
    if (std::dynamic_pointer_cast<VLWebUrlModel>(model)) return (width - 30) / 2.26;
    return 0;
}
