#pragma once
// The find-goods grid: the tail classes of one class as tiles in three columns, a picture
// with the name under it; a tap hands that entry to the block.

#include <functional>
#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class VLAlbumModel;
class VLGoodsClassModel;

class VLGoodsClassCell : public UITableViewCell {
public:
    using TapBlock = std::function<void(const std::shared_ptr<NSObject>& model)>;
    using UITableViewCell::UITableViewCell;
    std::string className() const override { return "VLGoodsClassCell"; }

    // Removes every earlier tile, then lays out one per entry of the class.
    void setDataGoodsClass(const std::shared_ptr<VLGoodsClassModel>& goodsClass, TapBlock block);

    // Tile width on a screen of that width, and the tile height (picture and name).
    static double tileWidth(double screenWidth) { return (screenWidth - 90 - 40) / 3; }
    static double tileHeight(double screenWidth) { return tileWidth(screenWidth) / 0.59; }
};
