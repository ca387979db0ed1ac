/*
 * Builds the sandbox folder paths by appending fixed names to the sandbox's directories, creates
 * folders on request, and reports free space. The paths are only text; nothing checks that they
 * exist.
 */
#include "QXServices/Categories/NSFileManager/NSFileManager+Paths.h"

#include <filesystem>

#include "foundation/Sandbox.h"

namespace fs = std::filesystem;

std::string appPath() {
    return Sandbox::applicationsDirectory();
}

std::string docPath() {
    return Sandbox::documentsDirectory();
}

std::string libPrefPath() {
    return Sandbox::libraryDirectory() + "/Preference";
}

std::string libCachePath() {
    return Sandbox::libraryDirectory() + "/Caches";
}

std::string tmpPath() {
    return Sandbox::libraryDirectory() + "/tmp";
}

bool touch(const std::string& path) {
    std::error_code error;
    if (fs::exists(path, error)) return true;
    // create_directories reports false when it made nothing or hit an error, and touch then
    // reports false.
    return fs::create_directories(path, error) && !error;
}

double availableDiskSpace() {
    // The documents folder may not exist yet; its nearest existing parent is on the same
    // file system.
    std::error_code error;
    fs::path at = docPath();
    while (!at.empty() && !fs::exists(at, error)) at = at.parent_path();
    auto space = fs::space(at.empty() ? fs::path("/") : at, error);
    if (error) return 0;
    // Bytes divided by 2^20 (1048576) give mebibytes; any error reading the space gives 0.
    return static_cast<double>(space.available) / 1048576.0;
}
