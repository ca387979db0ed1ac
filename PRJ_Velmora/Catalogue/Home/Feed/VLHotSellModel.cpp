/*
 * Fills the block from a record. The big picture is always replaced. When SmallPics is an array,
 * its first and second records replace the left and right goods with whatever model, or null, each
 * yields; positions the array lacks keep their earlier models.
 */
#include "Catalogue/Home/Feed/VLHotSellModel.h"

#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Router/VLCellFinder.h"

VLHotSellModel::VLHotSellModel()
    : ablum(std::make_shared<VLAlbumModel>()),
      goodLeft(std::make_shared<VLShopping>()),
      goodRight(std::make_shared<VLShopping>()) {}

void VLHotSellModel::modelFromDic(const Value& block) {
    ablum = VLCellFinder::modelFromDic(block["BigPic"]);
    Value small = block["SmallPics"];
    if (!small.isArray()) return;
    if (small.count() > 0) goodLeft = VLCellFinder::modelFromDic(small[std::size_t(0)]);
    if (small.count() > 1) goodRight = VLCellFinder::modelFromDic(small[std::size_t(1)]);
}
