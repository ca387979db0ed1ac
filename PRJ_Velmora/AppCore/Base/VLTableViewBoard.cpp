#include "AppCore/Base/VLTableViewBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "foundation/NotificationCenter.h"

void VLTableViewBoard::setIsTop(bool isTop) {
    QXTableViewBoard::setIsTop(isTop);
    setHidesBottomBarWhenPushed(!isTop);
}

void VLTableViewBoard::viewWillDisappear(bool animated) {
    QXTableViewBoard::viewWillDisappear(animated);
    hideHud(*this);
}

void VLTableViewBoard::popBoard() {
    QXTableViewBoard::popBoard();
    NotificationCenter::defaultCenter().removeObserver(this);
}
