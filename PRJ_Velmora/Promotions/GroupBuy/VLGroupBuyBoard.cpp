#include "Promotions/GroupBuy/VLGroupBuyBoard.h"

void VLGroupBuyBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("团购");
}
