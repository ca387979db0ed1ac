#pragma once
// An order awaiting payment. A WeChat Pay result is awaited while it is on top.

#include "AppCore/Base/VLTableViewBoard.h"

class VLWaitPayBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLWaitPayBoard"; }
};
