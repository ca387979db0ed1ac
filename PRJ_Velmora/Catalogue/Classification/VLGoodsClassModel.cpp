/*
 * Builds one top class from a reply dictionary. The name is read through the goods text helper,
 * and up to kMaxTailClasses tail classes are each parsed as an album model and given the
 * class-list type.
 */
#include "Catalogue/Classification/VLGoodsClassModel.h"

#include "Catalogue/Goods/VLGoodsText.h"
#include "foundation/Log.h"

namespace {
// A goods list filtered by class.
constexpr std::uint64_t kClassListType = 30;
}  // namespace

std::shared_ptr<VLGoodsClassModel> VLGoodsClassModel::modelGoodsClassDic(const Value& entry) {
    // Anything but a dictionary yields nullptr, which takeClasses skips.
    if (!entry.isDictionary()) return nullptr;
    auto model = std::make_shared<VLGoodsClassModel>();
    model->fillGoodsClassDic(entry);
    return model;
}

void VLGoodsClassModel::fillGoodsClassDic(const Value& entry) {
    name = vlgoods::text(entry["Name"]);
    goodsClassArray.clear();
    Value tails = entry["TailClasses"];
    // A missing or non-array TailClasses leaves the name set and the list empty.
    if (!tails.isArray()) return;
    for (std::size_t i = 0; i < tails.count(); ++i) {
        if (goodsClassArray.size() == kMaxTailClasses) {
            NSLog("VLGoodsClassModel: class \"%s\" came with %zu tail classes; showing the first %zu", name.c_str(),
                  tails.count(), kMaxTailClasses);
            break;
        }
        auto album = VLAlbumModel::modelFromDic(tails[i]);
        // Tail entries that the album parser rejects are skipped and do not count toward the cap.
        if (!album) continue;
        // This replaces whatever type the album parser set.
        album->type = kClassListType;
        goodsClassArray.push_back(album);
    }
}
