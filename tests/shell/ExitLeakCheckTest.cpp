// The app started headless and run to its end under the sanitizer's leak check (in a build
// with the address sanitizer): at exit the text engine has let Pango's font map go, so the
// fontconfig patterns and font sets Pango kept are released with it. What may remain is
// fontconfig's own configuration (the app's font file's few patterns), a few hundred bytes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Sandbox.h"

extern char** environ;

namespace {

#if defined(__SANITIZE_ADDRESS__)

TEST(ExitLeakCheck, TheAppLeavesNoFontPatternsOfPangoAtExit) {
    namespace fs = std::filesystem;
    fs::path app = fs::read_symlink("/proc/self/exe").parent_path() / "Velmora";
    ASSERT_TRUE(fs::exists(app)) << app;
    fs::path folder = fs::path(Sandbox::temporaryDirectory()) / "exit-leak-check";
    fs::create_directories(folder / "home");
    fs::path output = folder / "output.txt";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (name != "ASAN_OPTIONS" && name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" &&
            name != "VELMORA_HOME")
            env.push_back(entry);
    }
    env.push_back("ASAN_OPTIONS=detect_leaks=1");
    env.push_back("VELMORA_HOME=" + (folder / "home").string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = app.string();
    char* argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);

    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch found;
    std::string report = text.str();
    std::size_t leaked = 0;
    if (std::regex_search(report, found, std::regex(R"(SUMMARY: AddressSanitizer: (\d+) byte\(s\) leaked)")))
        leaked = std::stoul(found[1]);
    EXPECT_LT(leaked, 2048u) << report.substr(0, 4000);
    fs::remove_all(folder);
}

#endif

}  // namespace
