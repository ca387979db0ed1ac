#pragma once
// One entry of a title slider: the page's class, its title, and its page view.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Value.h"

class UIView;

class TTSlidingMenuItem : public NSObject {
public:
    std::string className() const override { return "TTSlidingMenuItem"; }

    std::int32_t item_id = 0;  // the page's class id
    std::int32_t item_level = 0;
    std::string item_name;     // the slider's title
    std::string item_photo;
    bool is_select = false;    // the selected entry
    bool is_remove = false;
    bool is_load = false;      // the page has been shown and asked to load
    std::shared_ptr<UIView> item_view;
    std::string url;           // "" after init
    std::int32_t nodeType = 0;
};
