#pragma once
// A web page that a content record points at.

#include <string>

#include "foundation/Value.h"

class VLWebUrlModel : public NSObject {
public:
    std::string className() const override { return "VLWebUrlModel"; }

    std::string urlImage;  // picture address
    std::string webUrl;    // page address
    std::string titleStr;  // shown until the page's own title replaces it
};
