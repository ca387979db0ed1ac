// The app started headless and run to its end under the sanitizer's leak check (in a build
// with the address sanitizer): at exit the text engine has let Pango's font map go, so the
// fontconfig patterns and font sets Pango kept are released with it. What may remain is
// fontconfig's own configuration (the app's font file's few patterns), a few hundred bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "foundation/Sandbox.h"
#include "tests/support/ChildProcess.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)

TEST(ExitLeakCheck, TheAppLeavesNoFontPatternsOfPangoAtExit) {
    namespace fs = std::filesystem;
    fs::path app = fs::read_symlink("/proc/self/exe").parent_path() / "Velmora";
    ASSERT_TRUE(fs::exists(app)) << app;
    fs::path folder = fs::path(Sandbox::temporaryDirectory()) / "exit-leak-check";
    fs::create_directories(folder / "home");
    fs::path output = folder / "output.txt";

    // The leak check on, no display, a home of its own.
    int status = childprocess::runToEnd({app.string()},
                                        {{"ASAN_OPTIONS", "detect_leaks=1"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                                         {"SDL_VIDEODRIVER", ""}, {"VELMORA_HOME", (folder / "home").string()}},
                                        folder, output);
    ASSERT_NE(status, -1) << "the app did not start";
    std::string report = childprocess::readAll(output);
    std::smatch found;
    std::size_t leaked = 0;
    if (std::regex_search(report, found, std::regex(R"(SUMMARY: AddressSanitizer: (\d+) byte\(s\) leaked)")))
        leaked = std::stoul(found[1]);
    EXPECT_LT(leaked, 2048u) << report.substr(0, 4000);
    fs::remove_all(folder);
}

#endif

}  // namespace
