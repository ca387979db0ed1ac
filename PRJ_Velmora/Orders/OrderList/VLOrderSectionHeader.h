#pragma once
// The header of an order in the all-orders list: a grey gap, then a white band with the
// order number, the creation time and, at the right, the state's picture and text.

#include <memory>

class UIView;
class VLOrderObj;

namespace orderlist {

constexpr double kHeaderHeight = 65;

std::shared_ptr<UIView> makeOrderSectionHeader(const VLOrderObj& order);

}  // namespace orderlist
