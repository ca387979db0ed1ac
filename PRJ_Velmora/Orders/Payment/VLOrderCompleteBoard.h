#pragma once
// Shown after a payment, for the order it was made for.

#include <string>

#include "AppCore/Base/VLTableViewBoard.h"

class VLOrderCompleteBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLOrderCompleteBoard"; }

    const std::string& order_ID() const { return order_ID_; }
    void setOrder_ID(std::string orderID) { order_ID_ = std::move(orderID); }

private:
    std::string order_ID_;
};
