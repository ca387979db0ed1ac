#pragma once
// The base of the app's form boards: pushed boards hide the tab bar, tab roots keep it,
// and a board leaving the screen hides the progress overlay.

#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"

class VLBaseBoard : public QXViewBoard {
public:
    VLBaseBoard() { setHidesBottomBarWhenPushed(true); }
    std::string className() const override { return "VLBaseBoard"; }
    void setIsTop(bool isTop) override;
    void viewWillDisappear(bool animated) override;
};
