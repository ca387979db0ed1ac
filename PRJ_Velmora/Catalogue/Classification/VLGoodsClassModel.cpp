#include "Catalogue/Classification/VLGoodsClassModel.h"

#include "Catalogue/Goods/VLGoodsText.h"

namespace {
// A goods list filtered by class.
constexpr std::uint64_t kClassListType = 30;
}  // namespace

std::shared_ptr<VLGoodsClassModel> VLGoodsClassModel::modelGoodsClassDic(const Value& entry) {
    if (!entry.isDictionary()) return nullptr;
    auto model = std::make_shared<VLGoodsClassModel>();
    model->fillGoodsClassDic(entry);
    return model;
}

void VLGoodsClassModel::fillGoodsClassDic(const Value& entry) {
    name = vlgoods::text(entry["Name"]);
    goodsClassArray.clear();
    Value tails = entry["TailClasses"];
    if (!tails.isArray()) return;
    for (std::size_t i = 0; i < tails.count(); ++i) {
        auto album = VLAlbumModel::modelFromDic(tails[i]);
        if (!album) continue;
        album->type = kClassListType;
        goodsClassArray.push_back(album);
    }
}
