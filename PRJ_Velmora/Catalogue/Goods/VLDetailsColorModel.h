#pragma once
// One colour and style option of a goods; on the goods page also the list of all its
// options (colorArray), and on an order line whether the line may be reviewed.

#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class VLDetailsColorModel : public NSObject {
public:
    std::string className() const override { return "VLDetailsColorModel"; }

    std::optional<std::string> color_Nm;
    std::optional<std::string> color_ID;  // sent as Color_ID
    std::optional<std::string> style_ID;  // sent as Style_ID
    std::optional<std::string> style_Nm;
    bool canReview = false;
    // Goods page: the options, each a dictionary {Color_ID, Color_Nm, Style_ID, Style_Nm}.
    Value colorArray = Value::mutableArray();

    // colorArray becomes the reply's Data array (the whole Product/ProductItem envelope);
    // a Data that is not an array leaves no list.
    void modelDetailsColorDic(const Value& envelope);
    // A cart line's option: {Color_Nm, Color_id, Style_Nm, Style_id} (ids in lower-case "id").
    static std::shared_ptr<VLDetailsColorModel> modelShopListDic(const Value& line);
};
