#pragma once
// The cart on the server; the fourth tab's root. For now only the board the tab shell
// and its sign-in guard need.

#include "AppCore/Base/VLTableViewBoard.h"

class VLShopBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLShopBoard"; }
    void viewDidLoad() override;
};
