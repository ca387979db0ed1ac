#include "AppCore/Base/VLBaseBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"

void VLBaseBoard::setIsTop(bool isTop) {
    QXViewBoard::setIsTop(isTop);
    setHidesBottomBarWhenPushed(!isTop);
}

void VLBaseBoard::viewWillDisappear(bool animated) {
    QXViewBoard::viewWillDisappear(animated);
    hideHud(*this);
}
