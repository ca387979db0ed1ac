#pragma once
// Where tests leave the screenshots a developer looks at after a change of what is shown:
// screenshots/<test binary>/ in the build folder the binary was built in (next to its bin/),
// whatever folder the test runs in, so that no picture lands in the source tree.

#include <filesystem>
#include <string>

inline std::string screenshotPath(const std::string& name) {
    std::error_code error;
    auto binary = std::filesystem::read_symlink("/proc/self/exe", error);
    auto folder = error ? std::filesystem::temp_directory_path() / "velmora-screenshots"
                        : binary.parent_path().parent_path() / "screenshots" / binary.filename();
    std::filesystem::create_directories(folder, error);
    return (folder / name).string();
}
