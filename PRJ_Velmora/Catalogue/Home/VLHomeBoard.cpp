#include "Catalogue/Home/VLHomeBoard.h"

void VLHomeBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("首页");
}
