#pragma once
// The demo shop started as its own process (`velmora-server` with the demo data, its run
// folder under the temporary folder), as the app meets it on the phone, and the helpers to
// start processes and read their output. Its memory and threads are then not the app's.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace benchshop {

namespace fs = std::filesystem;

// Children that write their output to a file, appended to across starts.
inline pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& changes,
                   const fs::path& folder, const fs::path& output) {
    return childprocess::spawn(argv, changes, folder, output, childprocess::Output::Append);
}
using childprocess::readAll;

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
