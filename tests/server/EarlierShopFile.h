#pragma once
// A shop kept in a fresh folder of its own with the demo data, on a fixed clock: tests that
// make a shop file as an earlier shop left it, then open it again.

#include <cstdint>
#include <filesystem>
#include <string>

#include "ServerOptions.h"
#include "foundation/Sandbox.h"

inline testshop::ServerOptions optionsInFreshFolder(const std::string& name) {
    const auto folder = std::filesystem::path(Sandbox::temporaryDirectory()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    testshop::ServerOptions options;
    options.dataDir = testshop::ServerOptions::demoDataDir();
    options.databasePath = (folder / "shop.sqlite").string();
    options.runDir = folder.string();
    options.passwordHashIterations = 1000;
    options.clock = [] { return std::int64_t{1'800'000'000}; };
    return options;
}
