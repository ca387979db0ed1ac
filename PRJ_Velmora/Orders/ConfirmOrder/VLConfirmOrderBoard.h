#pragma once
// The confirm-order board. A WeChat Pay result is awaited while it is on top.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class VLProduct;

class VLConfirmOrderBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLConfirmOrderBoard"; }

    // What the opener hands over: the goods lines and their total ("%.2f", no currency sign).
    const std::vector<std::shared_ptr<VLProduct>>& products() const { return products_; }
    void setProducts(std::vector<std::shared_ptr<VLProduct>> products) { products_ = std::move(products); }
    const std::string& totalPrice() const { return totalPrice_; }
    void setTotalPrice(std::string total) { totalPrice_ = std::move(total); }

private:
    std::vector<std::shared_ptr<VLProduct>> products_;
    std::string totalPrice_;
};
