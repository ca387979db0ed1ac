#pragma once
// One goods line as the cart hands it to confirm order: goods 1003, one of it, at `price`.

#include <memory>
#include <string>

#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Order/VLProduct.h"

inline std::shared_ptr<VLProduct> testCartLine(const std::string& price = "80.00") {
    auto line = std::make_shared<VLProduct>();
    line->goods = std::make_shared<VLShopping>();
    line->goods->product_ID = "1003";
    line->goods->name = "测试商品";
    line->goods->present = price;
    line->color = std::make_shared<VLDetailsColorModel>();
    line->num = 1;
    return line;
}
