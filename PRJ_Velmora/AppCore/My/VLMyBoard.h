#pragma once
// The fifth tab's root: the customer's own records and the service rows. For now only
// the board the tab shell needs.

#include "AppCore/Base/VLTableViewBoard.h"

class VLMyBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLMyBoard"; }
    void viewDidLoad() override;
};
