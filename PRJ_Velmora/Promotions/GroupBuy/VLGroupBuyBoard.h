#pragma once
// The group buys on offer, with their count-downs. For now only the board that its entries open, titled.

#include "AppCore/Base/VLTableViewBoard.h"

class VLGroupBuyBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLGroupBuyBoard"; }
    void viewDidLoad() override;
};
