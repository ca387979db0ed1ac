#pragma once
// The first tab's root board: the home feed. For now only the board the tab shell needs.

#include "AppCore/Base/VLTableViewBoard.h"

class VLHomeBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLHomeBoard"; }
    void viewDidLoad() override;
};
