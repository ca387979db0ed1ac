#pragma once
// The confirm-order board. A WeChat Pay result is awaited while it is on top.

#include "AppCore/Base/VLTableViewBoard.h"

class VLConfirmOrderBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLConfirmOrderBoard"; }
};
