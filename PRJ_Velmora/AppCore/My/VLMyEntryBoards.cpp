/*
 * Makes each entry board as a fresh instance of its class, returned as a plain UIViewController so
 * callers need not include those classes' headers.
 */
#include "AppCore/My/VLMyEntryBoards.h"

#include "Orders/Address/VLAddressBoard.h"
#include "Orders/OrderList/VLMyOrderBoard.h"
#include "Promotions/Coupon/VLDiscountBoard.h"

std::shared_ptr<UIViewController> makeMyOrderBoard() { return std::make_shared<VLMyOrderBoard>(); }

std::shared_ptr<UIViewController> makeDiscountBoard() { return std::make_shared<VLDiscountBoard>(); }

std::shared_ptr<UIViewController> makeAddressBoard() { return std::make_shared<VLAddressBoard>(); }
