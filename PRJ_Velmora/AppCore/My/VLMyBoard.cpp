#include "AppCore/My/VLMyBoard.h"

void VLMyBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("我的");
}
