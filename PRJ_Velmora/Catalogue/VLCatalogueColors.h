#pragma once
// The catalogue's colours: the accent of selected titles, prices and tags, the page grey
// of row backgrounds and bands, and the line grey of separators and empty pictures.

#include <memory>

#include "uikit/graphics/UIColor.h"

inline std::shared_ptr<UIColor> vlAccentColor() { return UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1); }
inline std::shared_ptr<UIColor> vlPageGreyColor() { return UIColor::colorWithRed(245 / 255.0, 246 / 255.0, 247 / 255.0, 1); }
inline std::shared_ptr<UIColor> vlLineGreyColor() { return UIColor::colorWithRed(220 / 255.0, 220 / 255.0, 220 / 255.0, 1); }
