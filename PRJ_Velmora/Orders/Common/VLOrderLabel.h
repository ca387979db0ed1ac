#pragma once
// The plain labels of the order, cart and checkout screens, and the width their texts
// take on one line.

#include <memory>
#include <string>

#include "uikit/CGGeometry.h"

class UIColor;
class UIFont;
class UILabel;

namespace orderstyle {

// A label on a clear background with that text, font and colour.
std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, std::shared_ptr<UIFont> font,
                               std::shared_ptr<UIColor> colour);
// The width of the text on one line in that font, at most `most`.
CGFloat textWidth(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat most);

}  // namespace orderstyle
