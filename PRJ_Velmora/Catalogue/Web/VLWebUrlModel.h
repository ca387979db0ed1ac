#pragma once
// A web page that a content record of ActionType 60 points at. A missing key leaves a
// field without a value; a null gives the empty text.

#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class VLWebUrlModel : public NSObject {
public:
    std::string className() const override { return "VLWebUrlModel"; }

    std::optional<std::string> urlImage;  // picture shown for the link in the feed
    std::optional<std::string> webUrl;    // page address
    std::optional<std::string> titleStr;  // shown until the page's own title replaces it

    // nullptr unless a dictionary; a dictionary gives an empty model (the record reader
    // of VLCellFinder is what fills web links).
    static std::shared_ptr<VLWebUrlModel> modelWebUrlDic(const Value& object) {
        return object.isDictionary() ? std::make_shared<VLWebUrlModel>() : nullptr;
    }
};
