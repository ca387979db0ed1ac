#pragma once
// The sample pictures of the boards that show placeholder goods: "touxiang0" to "touxiang6".

#include <string>

inline std::string vlSamplePictureName(int index) { return "touxiang" + std::to_string(index); }
