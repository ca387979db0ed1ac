#pragma once
// The boards the "my" tab opens that belong to other parts of the app. Each entry is made
// here and nowhere else, so a board that arrives later takes its place in one line.

#include <memory>

class UIViewController;

// "我的订单": the customer's order lists.
std::shared_ptr<UIViewController> makeMyOrderBoard();
// "抵用券": the coupon centre.
std::shared_ptr<UIViewController> makeDiscountBoard();
// "地址管理": the customer's delivery addresses, managed (no address is chosen).
std::shared_ptr<UIViewController> makeAddressBoard();
