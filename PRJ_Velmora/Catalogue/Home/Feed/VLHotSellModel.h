#pragma once
// A hot-sell block of the home feed: one big picture and two smaller ones, each the
// content model of its record. Fields hold whatever model the record yields (an album,
// a goods or a web link), or nothing when it yields none.

#include <cstdint>
#include <memory>

#include "foundation/Value.h"

class VLWebUrlModel;

class VLHotSellModel : public NSObject {
public:
    VLHotSellModel();  // an empty album and two empty goods
    std::string className() const override { return "VLHotSellModel"; }

    // {BigPic: record, SmallPics: [record, record]}. Missing or non-array SmallPics keep
    // the two goods made at creation; one small picture fills only the left one.
    void modelFromDic(const Value& block);

    std::shared_ptr<NSObject> ablum;      // from BigPic
    std::shared_ptr<NSObject> goodLeft;   // from SmallPics[0]
    std::shared_ptr<NSObject> goodRight;  // from SmallPics[1]
    std::shared_ptr<VLWebUrlModel> webUrl;
    std::uint64_t type = 0;
};
