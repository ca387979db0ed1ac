#include "Orders/Cart/VLShopBoard.h"

void VLShopBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("购物车");
}
