#pragma once
// The live tab: a coming-soon picture, nothing else.

#include "AppCore/Base/VLTableViewBoard.h"

class VLGroupBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLGroupBoard"; }
    void viewDidLoad() override;
};
