#pragma once
// The demo shop started as its own process (`velmora-server` with the demo data, its run
// folder under the temporary folder), as the app meets it on the phone, and the helpers to
// start processes and read their output. Its memory and threads are then not the app's.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace benchshop {

namespace fs = std::filesystem;

// A process with the given environment changes (an empty value removes the variable), run
// in the folder, its output and errors appended to a file.
inline pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& changes,
                   const fs::path& folder, const fs::path& output) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!changes.count(name)) env.push_back(entry);
    }
    for (auto& [name, value] : changes)
        if (!value.empty()) env.push_back(name + "=" + value);
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo shop, from its start to the end of the object; `ready()` once it printed its
// addresses.
struct ShopProcess {
    // name: a word for the run folder (velmora-<name>-<pid> under the temporary folder).
    explicit ShopProcess(const std::string& name) {
        folder = fs::temp_directory_path() / ("velmora-" + name + "-" + std::to_string(getpid()));
        fs::create_directories(folder);
        log = folder / "shop.log";
        pid = spawn({(fs::path(VELMORA_BINARY_DIR) / "velmora-server").string(), "--port", "0", "--run-dir",
                     (folder / "shop").string()},
                    {}, folder, log);
        // On a busy machine the shop can take several seconds to start.
        for (int i = 0; i < 1200 && field("CA file").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        web = field("web API");
        order = field("order API");
        ca = field("CA file");
    }
    ~ShopProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::error_code error;
        fs::remove_all(folder, error);
    }
    ShopProcess(const ShopProcess&) = delete;
    ShopProcess& operator=(const ShopProcess&) = delete;

    // A value the shop printed at its start ("web API: https://..."), or empty.
    std::string field(const std::string& name) const {
        std::istringstream lines(readAll(log));
        for (std::string line; std::getline(lines, line);) {
            auto at = line.find(name + ":");
            if (at == std::string::npos) continue;
            auto value = line.substr(at + name.size() + 1);
            return value.substr(value.find_first_not_of(' '));
        }
        return {};
    }
    bool ready() const { return !web.empty() && !order.empty() && !ca.empty(); }

    fs::path folder, log;
    pid_t pid = -1;
    std::string web, order, ca;
};

}  // namespace benchshop
