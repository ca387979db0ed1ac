#pragma once
// The parts a goods line's row is built of wherever an order shows its lines (the order
// list, checkout, after-sale and the cart): the separator along the top of the row, the
// bordered goods picture, the struck-through old price and the colour and style text.

#include <memory>
#include <string>

#include "uikit/CGGeometry.h"

class UICustomLineLabel;
class UIImageView;
class UIView;
class VLProduct;

namespace goodsline {

// A hairline across the screen's width along the top of the row.
void addTopSeparator(UIView& content);
std::shared_ptr<UIImageView> addPicture(UIView& content, CGRect frame);
std::shared_ptr<UICustomLineLabel> addOldPrice(UIView& content, CGRect frame);
// "颜色分类: <colour> <style>", either left empty when the line lacks it.
std::string optionText(const VLProduct& line);

}  // namespace goodsline
