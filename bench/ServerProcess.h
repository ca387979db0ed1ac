#pragma once
// A build of `velmora-server` started as a process in a run folder of its own, with its own
// demo data and free ports, from its start to the end of the object: the addresses it
// printed, its memory as the system counts it, and what its run folder takes on disk. The
// floods start one per measurement, so that none disturbs the next.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/ChildProcess.h"

namespace serverprocess {

namespace fs = std::filesystem;

// The regular files under a folder: how many, their lengths, and the blocks they hold on
// disk (st_blocks, what `du` counts).
struct FolderUse {
    long files = 0;
    std::uintmax_t bytes = 0, diskBytes = 0;
};

inline FolderUse folderUse(const fs::path& folder) {
    FolderUse use;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        ++use.files;
        use.bytes += std::uintmax_t(info.st_size);
        use.diskBytes += std::uintmax_t(info.st_blocks) * 512;
    }
    return use;
}

// What the files under a folder take on disk: the blocks they hold.
inline double diskMegabytes(const fs::path& folder) { return double(folderUse(folder).diskBytes) / (1024.0 * 1024.0); }

// The regular files under a folder.
inline long fileCount(const fs::path& folder) { return folderUse(folder).files; }

// A file's length; 0 when there is none.
inline double fileMegabytes(const fs::path& file) {
    std::error_code error;
    auto bytes = fs::file_size(file, error);
    return error ? 0.0 : double(bytes) / (1024.0 * 1024.0);
}

// "http://127.0.0.1:8080/" -> 8080; 0 when the text holds no port.
inline int portOf(const std::string& address) {
    auto slash = address.find("//");
    auto colon = address.find(':', slash == std::string::npos ? 0 : slash + 2);
    return colon == std::string::npos ? 0 : std::atoi(address.c_str() + colon + 1);
}

struct ServerProcess {
    // server: the executable; folder: made here, the shop's run folder inside it, all of it
    // removed at the end; data: the demo data folder, empty for the one the build names.
    ServerProcess(const std::string& server, const fs::path& folder, const std::string& data = "") : folder(folder) {
        fs::create_directories(folder);
        log = folder / "shop.log";
        std::vector<std::string> argv{server, "--port", "0", "--run-dir", runFolder().string()};
        if (!data.empty()) argv.insert(argv.end(), {"--data", data});
        pid = childprocess::spawn(argv, {}, folder, log);
        // On a busy machine the shop can take several seconds to start; one that ended
        // is not waited for.
        for (int i = 0; pid > 0 && i < 2400 && caFile.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            readAddresses();
            if (caFile.empty() && waitpid(pid, &exitStatus, WNOHANG) == pid) pid = -1;
        }
    }
    ~ServerProcess() {
        stop();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Every listener printed its address.
    bool started() const { return webPort > 0 && orderPort > 0 && paymentsPort > 0 && !caFile.empty(); }

    // Stops the shop as a person does (SIGTERM), so that it closes its database.
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, &exitStatus, 0);
        pid = -1;
    }

    fs::path runFolder() const { return folder / "shop"; }
    fs::path database() const { return runFolder() / "shop.sqlite"; }
    fs::path uploads() const { return runFolder() / "uploads"; }

    // The database file and its write-ahead log together.
    double databaseMegabytes() const {
        return fileMegabytes(database()) + fileMegabytes(database().string() + "-wal");
    }

    // A figure of the running process's /proc status in MB: "VmRSS" (resident now),
    // "VmHWM" (the most it was); 0 once it stopped.
    double memoryMegabytes(const char* field) const {
        if (pid <= 0) return 0;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        const std::string name = std::string(field) + ":";
        for (std::string line; std::getline(status, line);)
            if (line.rfind(name, 0) == 0) return std::atof(line.c_str() + name.size()) / 1024.0;  // kB
        return 0;
    }

    // What the shop printed, its errors included.
    std::string output() const { return childprocess::readAll(log); }

    fs::path folder, log;
    pid_t pid = -1;
    int exitStatus = 0;
    int webPort = 0, orderPort = 0, paymentsPort = 0;
    std::string caFile;

private:
    // The shop prints its addresses once it listens ("  web API:   http://127.0.0.1:N/").
    void readAddresses() {
        std::istringstream lines(output());
        for (std::string line; std::getline(lines, line) && !lines.eof();) {
            auto colon = line.find(": ");
            if (colon == std::string::npos) continue;
            auto name = line.substr(line.find_first_not_of(' ')), value = line.substr(colon + 2);
            value = value.substr(std::min(value.size(), value.find_first_not_of(' ')));
            if (name.rfind("web API:", 0) == 0) webPort = portOf(value);
            else if (name.rfind("order API:", 0) == 0) orderPort = portOf(value);
            else if (name.rfind("payments:", 0) == 0) paymentsPort = portOf(value);
            else if (name.rfind("CA file:", 0) == 0) caFile = value;
        }
    }
};

}  // namespace serverprocess
