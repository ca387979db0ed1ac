#include "AppCore/My/VLMyEntryBoards.h"

#include <string>

#include "AppCore/Base/VLTableViewBoard.h"
#include "Orders/Address/VLAddressBoard.h"
#include "Promotions/Coupon/VLDiscountBoard.h"

namespace {

// Until the order lists exist, their entry opens an empty board
// under the entry's title.
std::shared_ptr<UIViewController> emptyBoard(const std::string& title) {
    auto board = std::make_shared<VLTableViewBoard>();
    board->setTitle(title);
    return board;
}

}  // namespace

std::shared_ptr<UIViewController> makeMyOrderBoard() { return emptyBoard("我的订单"); }

std::shared_ptr<UIViewController> makeDiscountBoard() { return std::make_shared<VLDiscountBoard>(); }

std::shared_ptr<UIViewController> makeAddressBoard() { return std::make_shared<VLAddressBoard>(); }
