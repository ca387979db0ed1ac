/*
 * Each override runs QXViewBoard's own step first and then adds the app's: the tab-bar rule, the
 * shared style with its back item, and the page begin and end.
 */
#include "AppCore/Base/VLBaseBoard.h"

#include "AppCore/Base/VLBoardStyle.h"
#include "AppCore/Base/VLPageTracking.h"

void VLBaseBoard::setIsTop(bool isTop) {
    QXViewBoard::setIsTop(isTop);
    setHidesBottomBarWhenPushed(!isTop);
}

void VLBaseBoard::viewDidLoad() {
    QXViewBoard::viewDidLoad();
    backItem_ = applyBoardStyle(*this);
}

void VLBaseBoard::viewWillAppear(bool animated) {
    QXViewBoard::viewWillAppear(animated);
    trackPageBegin(*this);
}

void VLBaseBoard::viewWillDisappear(bool animated) {
    QXViewBoard::viewWillDisappear(animated);
    trackPageEnd(*this);
}
