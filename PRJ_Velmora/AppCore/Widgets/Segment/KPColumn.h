#pragma once
// A segment or column record; the segment control shows its name.

#include <cstdint>
#include <string>

#include "foundation/Value.h"

class KPColumn : public NSObject {
public:
    std::string className() const override { return "KPColumn"; }

    long column_id = 0;
    std::string column_name;
    std::string column_img;
    std::string column_url;
    std::int32_t type = 0;
};
