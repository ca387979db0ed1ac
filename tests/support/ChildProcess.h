#pragma once
// Another program run as a child process, as a person or the system starts it: this
// process's environment with some variables changed (an empty value removes one), in a
// folder of its own, its output and errors written to a file.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace childprocess {

enum class Output { Replace, Append };

// The child's pid, or -1 when it could not be started. An empty folder keeps this one's.
inline pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& changes,
                   const std::filesystem::path& folder, const std::filesystem::path& output,
                   Output mode = Output::Replace) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!changes.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (auto& [name, value] : changes)
        if (!value.empty()) env.push_back(name + "=" + value);
    std::vector<std::string> argCopy = argv;
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(),
                                     O_WRONLY | O_CREAT | (mode == Output::Append ? O_APPEND : O_TRUNC), 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the child to its end: its wait status, or -1 when it could not be started.
inline int runToEnd(const std::vector<std::string>& argv, const std::map<std::string, std::string>& changes,
                    const std::filesystem::path& folder, const std::filesystem::path& output) {
    pid_t pid = spawn(argv, changes, folder, output);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace childprocess
