#pragma once
// The demo shop's goods pictures by file name (under its image address, "goods/<name>"),
// sorted, so that a benchmark draws real pictures the shop serves.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ServerOptions.h"

namespace scrollbench {

inline std::vector<std::string> demoGoodsPictureNames() {
    std::vector<std::string> found;
    std::error_code error;
    for (auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(testshop::ServerOptions::demoDataDir()) / "images" / "goods", error))
        if (entry.path().extension() == ".jpg") found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace scrollbench
