#pragma once
// One picture of a goods description ({Content, ImgWidth, ImgHeight, Type}; only
// pictures, type 1, become models), with its height at the full screen width.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class VLWebImageModel : public NSObject {
public:
    std::string className() const override { return "VLWebImageModel"; }

    std::optional<std::string> content;  // picture address
    double imgWidth = 0;
    double imgHeight = 0;
    double webImageHeight = 0;  // imgHeight ÷ imgWidth × screen width; 0 for a picture without a width
    std::int32_t type = 0;

    // nullptr unless the item is a dictionary whose Type is 1.
    static std::shared_ptr<VLWebImageModel> modelWebImageDic(const Value& item);
    void fillWebImageDic(const Value& item);
};
