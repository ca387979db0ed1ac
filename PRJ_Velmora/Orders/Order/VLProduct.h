#pragma once
// A goods line: a goods, its colour and style and a count. The line of the cart, of an
// order and of the confirm-order board.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Value.h"

class VLShopping;
class VLDetailsColorModel;

class VLProduct : public NSObject {
public:
    // A cart line record (Account/CartList): a new line with a new goods and option that
    // hold only the record's fields. Nothing for anything but a dictionary.
    static std::shared_ptr<VLProduct> modelShopListDic(const Value& record);
    std::string className() const override { return "VLProduct"; }

    std::string orderNo;                         // the cart line's OrderNo; carried, not shown
    std::int64_t orderState = 0;                 // the cart line's OrderCase; carried, not shown
    std::shared_ptr<VLShopping> goods;
    std::shared_ptr<VLDetailsColorModel> color;  // for an order line also whether it may be reviewed
    std::int64_t num = 0;
};
