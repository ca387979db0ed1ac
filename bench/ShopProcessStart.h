#pragma once
// The shop's start as a person meets it: `velmora-server` started as a process with the demo
// data, timed from the spawn to its addresses printed (the moment a client may connect),
// with the processor time the process had used by then. Program loading, the demo data,
// the certificate and the listeners are all in the figure.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace shopstart {

struct ProcessStart {
    double wallMs = 0;
    double cpuMs = 0;
};

// User and system time of a running process, from /proc.
inline double processCpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    auto afterName = text.rfind(')');
    if (afterName == std::string::npos) return 0;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    long ticks = 0;
    // Fields from the state (3rd) on: utime is the 14th, stime the 15th.
    for (int index = 3; index <= 15 && fields >> field; ++index)
        if (index >= 14) ticks += std::stol(field);
    return double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Starts the server in a fresh run folder and stops it once it has printed its addresses;
// nothing when it could not start or said nothing within the time limit.
inline std::optional<ProcessStart> timeShopStart(const std::string& serverPath, const std::string& dataDir,
                                                 const std::filesystem::path& runDir) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {serverPath, "--port", "0", "--data", dataDir, "--run-dir", runDir.string()};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    auto begin = std::chrono::steady_clock::now();
    bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::optional<ProcessStart> timed;
    if (spawned) {
        std::string printed;
        char buffer[4096];
        ssize_t got = 0;
        while (printed.find("CA file:") == std::string::npos && (got = read(out[0], buffer, sizeof buffer)) > 0)
            printed.append(buffer, std::size_t(got));
        if (printed.find("CA file:") != std::string::npos) {
            double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            timed = ProcessStart{wall, processCpuMs(pid)};
        }
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    std::error_code ignored;
    std::filesystem::remove_all(runDir, ignored);
    return timed;
}

}  // namespace shopstart
