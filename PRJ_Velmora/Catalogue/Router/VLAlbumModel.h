#pragma once
// A list of goods that a content record points at: a class, a brand or a collection.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Value.h"

class VLAlbumModel : public NSObject {
public:
    std::string className() const override { return "VLAlbumModel"; }

    std::string title;        // shown as the goods list's title
    std::string thumb;        // picture address
    std::string albumId;      // list id sent to the server
    std::string lowestPrice;  // "from" price
    std::string endTime;      // end of a timed sale, "yyyy-MM-dd HH:mm:ss"
    std::uint64_t type = 0;   // the record's ActionType: 10, 20, 30, 50 or 90; 0 for a class entry

    // A classification entry {Name, ImgUrl, ID}; nullptr unless a dictionary. The type
    // stays 0 until its owner sets it.
    static std::shared_ptr<VLAlbumModel> modelFromDic(const Value& entry);
    void fillFromDic(const Value& entry);
};
