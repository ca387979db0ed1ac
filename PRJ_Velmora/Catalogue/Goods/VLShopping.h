#pragma once
// The one goods record of the app: list tiles, the goods page, the cart, order lines,
// favourites and the browsing history all carry goods as VLShopping. Content records
// fill the list fields (VLCellFinder), the goods page fills the rest from the reply of
// Product/ProductDetailV2 (modelGoodDic), and the cart and order readers set fields
// themselves.
//
// Texts that the server may leave out are optional: nothing means "no value". name,
// original and present start empty and read a missing value as empty.

#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class VLShopping : public NSObject {
public:
    std::string className() const override { return "VLShopping"; }

    // Fields in their declaration order; the class declares them as properties by these
    // names (NSObject+Property), which the goods history stores.
    std::optional<std::string> urlImage;              // main picture address
    Value urlImageArray = Value::mutableArray();      // goods page: the Imgs array
    Value shopModel;                                  // goods page: the Imgs value as received
    std::string name;
    std::string original;                             // old (market) price
    std::string present;                              // current price
    std::optional<std::string> goodId;                // GoodsID of a content record
    std::optional<std::string> discount;              // normalised by setDiscount
    std::optional<std::string> haveitems = "0";       // "0": no colour and style options
    std::optional<std::string> product_ID;            // sent as Product_ID
    std::optional<std::string> sellCount;
    std::optional<std::string> detailsWebUrl;         // filled by no reader
    std::optional<std::string> limit;                 // per-order limit of a cart line
    bool haveParam = false;
    bool haveTicket = false;                          // the goods page shows the coupon row
    bool havegift = false;                            // the goods page shows the gift row
    Value productGift;                                // goods page: ProductGift, as an array
    std::optional<std::string> points;                // points earned by buying it
    std::optional<std::string> postage;
    std::optional<std::string> favCount;
    double postageHeight = 0;                         // postage in 14-pt text at screen width − 62
    double nameHeight = 0;                            // name in 15-pt text at screen width − 30
    bool isSelected = false;                          // the cart's tick, in memory only

    // Stores the discount normalised: "8.5折" → "8", "12折" → "10" (at most 10 tenths);
    // a text without 折 as it is; nothing as "0".
    void setDiscount(const std::optional<std::string>& text);

    // Fills this goods from the whole reply envelope of Product/ProductDetailV2 and
    // recomputes the two heights; product_ID, goodId, limit and the cart tick stay.
    void modelGoodDic(const Value& envelope);
    // A new goods filled so; nullptr unless the envelope is a dictionary.
    static std::shared_ptr<VLShopping> goodsFromDetailReply(const Value& envelope);
};
