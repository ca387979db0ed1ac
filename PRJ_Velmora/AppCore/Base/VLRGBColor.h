#pragma once
// An opaque colour from 0-255 channels, the way the designs give them.

#include <memory>

#include "uikit/graphics/UIColor.h"

inline std::shared_ptr<UIColor> vlRGB(int red, int green, int blue) {
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1);
}
