#pragma once
// The printable description the app's platform gives an array or a dictionary, computed
// here from the JSON that reached the shop, so that signed lists (order lines, picture
// addresses) can be checked:
//   (\n    a,\n    "b c"\n)        {\n    key = value;\n}
// nested texts print bare when made of letters, digits and _$./: only, else quoted with
// escapes and \Uxxxx for characters beyond ASCII; dictionary keys in byte order; nested
// containers indented by four spaces a level.

#include <nlohmann/json.hpp>

#include <string>

namespace testshop {

std::string valueDescription(const nlohmann::json& value);

}  // namespace testshop
