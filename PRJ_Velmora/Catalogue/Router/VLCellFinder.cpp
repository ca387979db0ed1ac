#include "Catalogue/Router/VLCellFinder.h"

#include "AppCore/Base/VLTableViewBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/UINavigationController.h"

namespace {

// Lenient text: a null gives "", a missing key gives "".
std::string textOf(const Value& value) { return asNSString(value).text(); }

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

std::shared_ptr<NSObject> albumFrom(std::int64_t type, const Value& action, const Value& show) {
    auto album = std::make_shared<VLAlbumModel>();
    album->type = std::uint64_t(type);
    album->albumId = textOf(action[albumKeyFor(type)]);
    album->thumb = textOf(show["ImgUrl"]);
    album->endTime = textOf(show["EndTime"]);
    album->lowestPrice = textOf(show["Price"]);
    // The action's own title wins, even a null one.
    album->title = action.contains("Title") ? textOf(action["Title"]) : textOf(show["Title"]);
    return album;
}

std::shared_ptr<NSObject> goodsFrom(const Value& action, const Value& show) {
    auto goods = std::make_shared<VLShopping>();
    goods->goodId = textOf(action["GoodsID"]);
    goods->urlImage = textOf(show["ImgUrl"]);
    goods->name = textOf(show["Title"]);
    goods->product_ID = textOf(action["ProductID"]);
    goods->original = textOf(show["MarketPrice"]);
    goods->present = textOf(show["Price"]);
    goods->haveParam = show.contains("HaveParam");
    return goods;
}

std::shared_ptr<NSObject> webPageFrom(const Value& action, const Value& show) {
    auto page = std::make_shared<VLWebUrlModel>();
    page->webUrl = textOf(action["Url"]);
    page->urlImage = textOf(show["ImgUrl"]);
    page->titleStr = textOf(show["Title"]);
    return page;
}

// What the opened board is titled by until the catalogue's own boards open these.
std::string titleOf(const NSObject& model) {
    if (auto goods = dynamic_cast<const VLShopping*>(&model)) return goods->name;
    if (auto album = dynamic_cast<const VLAlbumModel*>(&model)) return album->title;
    if (auto page = dynamic_cast<const VLWebUrlModel*>(&model)) return page->titleStr;
    return {};
}

}  // namespace

std::shared_ptr<NSObject> VLCellFinder::modelFromDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    Value action = asNSDictionary(record["ActionData"]);
    Value show = asNSDictionary(record["ShowData"]);
    Value typeValue = action["ActionType"];
    std::int64_t type = typeValue.isNumber() || typeValue.isText() ? asInteger(typeValue) : 0;
    if (albumKeyFor(type)) return albumFrom(type, action, show);
    if (type == 40) return goodsFrom(action, show);
    if (type == 60) return webPageFrom(action, show);
    return nullptr;
}

void VLCellFinder::modelClick(const std::shared_ptr<NSObject>& model, const std::shared_ptr<UIViewController>& board) {
    if (!model || !board) return;
    bool known = dynamic_cast<VLShopping*>(model.get()) || dynamic_cast<VLAlbumModel*>(model.get()) ||
                 dynamic_cast<VLWebUrlModel*>(model.get());
    auto navigation = board->navigationController();
    if (!known || !navigation) return;
    auto page = std::make_shared<VLTableViewBoard>();
    page->setTitle(titleOf(*model));
    navigation->pushViewController(page, true);
}
