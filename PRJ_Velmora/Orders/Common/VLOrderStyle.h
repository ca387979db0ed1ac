#pragma once
// The colours the order, checkout and address screens share.

#include <memory>

#include "uikit/graphics/UIColor.h"

namespace orderstyle {

inline std::shared_ptr<UIColor> rgb(int red, int green, int blue) {
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1);
}
inline std::shared_ptr<UIColor> red() { return rgb(239, 46, 42); }           // prices, main buttons
inline std::shared_ptr<UIColor> pageGrey() { return rgb(245, 246, 247); }    // backgrounds, bands
inline std::shared_ptr<UIColor> formGrey() { return rgb(244, 244, 244); }    // the address screens' bands
inline std::shared_ptr<UIColor> lineGrey() { return rgb(220, 220, 220); }    // borders
inline std::shared_ptr<UIColor> hairlineGrey() { return rgb(217, 217, 217); }  // thin separators
inline std::shared_ptr<UIColor> buttonText() { return rgb(80, 80, 80); }     // small buttons, names

}  // namespace orderstyle
