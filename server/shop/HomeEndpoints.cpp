// The home tab: the home feed, the top classes, each class's page (head pictures, then
// icons and goods groups) and the hot words. All are plain GETs without a signature.

#include <algorithm>

#include "ClassTree.h"
#include "ContentRecords.h"
#include "FieldRules.h"
#include "ReadTransaction.h"
#include "ShopRouter.h"

namespace testshop {

namespace {

constexpr const char* kClassPrefix = "/Class/";
// Goods per group of a class page, in turn: a group of 6 or more ends in a see-more tile,
// one of fewer than 4 takes a single row.
constexpr std::int64_t kGroupSizes[] = {8, 3, 5};

// The records of a list of references, leaving out what the catalogue does not hold.
nlohmann::json records(const nlohmann::json& references, ShopState& state) {
    auto list = nlohmann::json::array();
    if (!references.is_array()) return list;
    for (auto& reference : references)
        if (auto record = contentRecord(reference, state); !record.is_null()) list.push_back(std::move(record));
    return list;
}

nlohmann::json block(const nlohmann::json& references, const char* pictureKey, const char* listKey,
                     ShopState& state) {
    auto picture = references.find(pictureKey);
    return {{pictureKey, picture != references.end() ? contentRecord(*picture, state) : nlohmann::json()},
            {listKey, records(references.value(listKey, nlohmann::json::array()), state)}};
}

nlohmann::json blocks(const nlohmann::json& references, const char* pictureKey, const char* listKey,
                      ShopState& state) {
    auto list = nlohmann::json::array();
    if (!references.is_array()) return list;
    for (auto& entry : references)
        if (entry.is_object()) list.push_back(block(entry, pictureKey, listKey, state));
    return list;
}

ShopReply homePage(const ShopRequest&, ShopState& state) {
    ReadTransaction reading(state.database);
    auto text = state.catalogue.document("home");
    auto feed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
    if (!feed.is_object()) feed = nlohmann::json::object();
    auto at = [&](const char* key) { return feed.value(key, nlohmann::json::array()); };
    return ShopReply::success({{"HeadPics", records(at("HeadPics"), state)},
                               {"Hots", blocks(at("Hots"), "BigPic", "SmallPics", state)},
                               {"TailClasses", blocks(at("TailClasses"), "Banner", "List", state)},
                               {"Brands", records(at("Brands"), state)}});
}

ShopReply topClasses(const ShopRequest&, ShopState& state) {
    auto list = nlohmann::json::array();
    for (auto& entry : childClasses(state.database, 0)) list.push_back({{"ID", entry.id}, {"Name", entry.name}});
    return ShopReply::success(list);
}

// "/Class/<id>": the class's carousel: its banner (opening the tail class it leads with),
// its brands and a collection.
ShopReply classHead(const ShopRequest& request, ShopState& state) {
    auto id = wholeNumber(request.functionPath.substr(std::string(kClassPrefix).size()));
    if (!id || !classExists(state.database, *id, 1)) return ShopReply::refusal(ShopCode::BadRequest, "分类不存在");
    nlohmann::json references = nlohmann::json::array();
    for (auto& top : childClasses(state.database, 0))
        if (top.id == *id && top.bannerClassId) references.push_back({{"Class", top.bannerClassId}, {"ImgUrl", top.banner}});
    for (auto brand : brandsOfTopClass(state.database, *id)) references.push_back({{"Brand", brand}});
    references.push_back({{"Collection", 1 + *id % 8}});
    return ShopReply::success({{"HeadPics", records(references, state)}});
}

// "Class/ClassData?id=": the class's tail classes, each as an icon and as a group of its
// best-selling goods whose see-more tile opens the tail class's own list.
ShopReply classData(const ShopRequest& request, ShopState& state) {
    auto id = wholeNumber(request.fields.text("id"));
    ReadTransaction reading(state.database);
    if (!id || !classExists(state.database, *id, 1)) return ShopReply::refusal(ShopCode::BadRequest, "分类不存在");
    nlohmann::json icons = nlohmann::json::array(), groups = nlohmann::json::array();
    std::size_t n = 0;
    for (auto& sub : childClasses(state.database, *id)) {
        for (auto& tail : childClasses(state.database, sub.id)) {
            icons.push_back({{"Class", tail.id}});
            GoodsQuery query;
            query.classId = tail.id;
            query.order = GoodsOrder::SellCount;
            query.take = kGroupSizes[n++ % std::size(kGroupSizes)];
            auto goods = nlohmann::json::array();
            for (auto& summary : state.catalogue.goods(query)) goods.push_back(goodsContentRecord(summary, state));
            groups.push_back({{"Banner", contentRecord({{"Class", tail.id}}, state)}, {"List", goods}});
        }
    }
    return ShopReply::success({{"ClassIcons", records(icons, state)}, {"TailClasses", groups}});
}

ShopReply hotWordList(const ShopRequest&, ShopState& state) {
    auto list = nlohmann::json::array();
    for (auto& word : hotWords(state.database)) list.push_back({{"Name", word}});
    return ShopReply::success(list);
}

}  // namespace

void addHomeEndpoints(ShopRouter& router) {
    router.add("/HomePage", Signing::IfPresent, homePage);
    router.add("/Class", Signing::IfPresent, topClasses);
    router.add("/Class/ClassData", Signing::IfPresent, classData);
    router.add("/Product/ProductHotsTarget", Signing::IfPresent, hotWordList);
    Endpoint head;
    head.path = kClassPrefix;
    head.idInPath = true;
    head.signing = Signing::IfPresent;
    head.handle = classHead;
    router.add(std::move(head));
}

}  // namespace testshop
