#pragma once
// One goods as a content record names it: what a tap on it opens and what its tile shows.

#include <string>

#include "foundation/Value.h"

class VLShopping : public NSObject {
public:
    std::string className() const override { return "VLShopping"; }

    std::string goodId;
    std::string product_ID;  // sent to the server as Product_ID
    std::string urlImage;
    std::string name;
    std::string present;   // current price
    std::string original;  // old price
    bool haveParam = false;
};
