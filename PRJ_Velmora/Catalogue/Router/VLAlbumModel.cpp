/*
 * Builds album models from classification entries. Here lowestPrice, endTime and type keep their
 * defaults.
 */
#include "Catalogue/Router/VLAlbumModel.h"

#include "Catalogue/Goods/VLGoodsText.h"

std::shared_ptr<VLAlbumModel> VLAlbumModel::modelFromDic(const Value& entry) {
    if (!entry.isDictionary()) return nullptr;
    auto album = std::make_shared<VLAlbumModel>();
    album->fillFromDic(entry);
    return album;
}

void VLAlbumModel::fillFromDic(const Value& entry) {
    title = vlgoods::text(entry["Name"]);
    thumb = vlgoods::text(entry["ImgUrl"]);
    albumId = vlgoods::text(entry["ID"]);
}
