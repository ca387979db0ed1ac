#pragma once
// The cart on the server; the fourth tab's root. For now only the board the tab shell
// and its sign-in guard need.

#include "AppCore/Base/VLTableViewBoard.h"

class VLShopBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLShopBoard"; }
    void viewDidLoad() override;

    // Pushed from a goods page rather than shown as the tab's root.
    bool isFirst() const { return isFirst_; }
    void setIsFirst(bool isFirst) { isFirst_ = isFirst; }

private:
    bool isFirst_ = false;
};
