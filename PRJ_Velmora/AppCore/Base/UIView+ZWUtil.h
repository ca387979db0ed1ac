#pragma once
// Hairlines drawn as named sublayers, removable one at a time.

#include <memory>

#include "uikit/UIView.h"

class CALayer;
class UIColor;

std::shared_ptr<CALayer> drawLineInRect(UIView& view, CGRect rect, std::shared_ptr<UIColor> color);
// In the light grey of the app's separators.
std::shared_ptr<CALayer> drawLineInRect(UIView& view, CGRect rect);
// Removes the first hairline only.
void undrawLine(UIView& view);
