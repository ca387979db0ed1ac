#pragma once
// Reading server values into the goods models: texts that may be missing, and the
// display heights that rows take from the screen width.

#include <optional>
#include <string>

#include "foundation/Value.h"

namespace vlgoods {

// The lenient text of a value: null gives "", a missing key gives nothing.
std::optional<std::string> optionalText(const Value& value);
// The same, with nothing read as the empty text.
std::string text(const Value& value);
// The height of the text wrapped at the width in the system font of that size, as a
// label shows it; 0 for nothing or an empty text.
double textHeight(const std::optional<std::string>& text, double fontSize, double width);
// The screen's width in points.
double screenWidth();

}  // namespace vlgoods
