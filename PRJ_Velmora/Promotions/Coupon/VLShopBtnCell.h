#pragma once
// A row of gift goods tiles scrolling sideways: picture, name and price, at most five.

#include <functional>
#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/scroll/UITableViewCell.h"

class VLShopping;

class VLShopBtnCell : public UITableViewCell, public UIScrollViewDelegate {
public:
    static constexpr std::size_t kMostTiles = 5;
    using TileBlock = std::function<void(const std::shared_ptr<VLShopping>&)>;

    VLShopBtnCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLShopBtnCell"; }

    // Lays the tiles out afresh; a tap on a tile gives its goods to the block.
    void setDetaolsCellData(const std::vector<std::shared_ptr<VLShopping>>& goods, TileBlock block);

    const std::shared_ptr<UIScrollView>& btnScroller() const { return btnScroller_; }

private:
    std::shared_ptr<UIScrollView> btnScroller_;
    TileBlock block_;
};
