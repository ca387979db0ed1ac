#pragma once
// The base of the app's list, detail and page boards: as VLBaseBoard, and a pop also
// ends every notification observation of the board.

#include "QXControls/Utils/QXTableViewBoard/QXTableViewBoard.h"

class VLTableViewBoard : public QXTableViewBoard {
public:
    VLTableViewBoard() { setHidesBottomBarWhenPushed(true); }
    std::string className() const override { return "VLTableViewBoard"; }
    void setIsTop(bool isTop) override;
    void viewWillDisappear(bool animated) override;
    void popBoard() override;
};
