#pragma once
// A row of two goods tiles on the page grey: tags 1213 (left) and 1214 (right). Even
// goods indexes fill the left tile and hide the right one; odd ones fill the right tile.

#include <functional>
#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class NSObject;
class VLShoppingView;

class VLShoppingCell : public UITableViewCell {
public:
    using TapBlock = std::function<void()>;

    VLShoppingCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLShoppingCell"; }

    // The tile shows the goods and a tap on it runs the block (replacing the earlier one).
    void setDataShopping(const std::shared_ptr<NSObject>& goods, long index, TapBlock tapBlock);

    std::shared_ptr<VLShoppingView> tile(int side) const { return side == 0 ? left_ : right_; }
    // The tiles' size for a screen of the given width.
    static CGSize tileSize(CGFloat screenWidth);

    std::shared_ptr<NSObject> shopping;  // kept for callers; the row does not read it

private:
    std::shared_ptr<VLShoppingView> left_, right_;
    TapBlock taps_[2];
};
