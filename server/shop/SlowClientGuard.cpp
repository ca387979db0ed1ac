/*
 * Watches the TCP connections on one local port and shuts down any that sit idle between requests
 * for longer than the limit. The server reports each request read and each reply sent through
 * requestRead and replySent. A thread started by watch() sweeps at a fixed interval: it finds the
 * process's sockets through /proc/self/fd, matches them to the reported peers by address and port,
 * and shuts down each connection that is not being handled and has waited past the limit.
 * Connections that are no longer open are dropped from the map on each sweep.
 */
#include "SlowClientGuard.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace testshop {

namespace {

// The key is "address port", the same form for the sockets found by the sweep and for the peers
// the server reports.
std::string peerKey(const std::string& address, int port) { return address + " " + std::to_string(port); }

// The local port and the peer of a connected TCP socket; false for anything else.
bool describeSocket(int fd, int& localPort, std::string& peer) {
    sockaddr_storage local{}, remote{};
    socklen_t localLength = sizeof local, remoteLength = sizeof remote;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) return false;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteLength) != 0) return false;
    char text[INET6_ADDRSTRLEN] = {};
    // Both ends must be the same family; any other socket makes this return false, and the sweep
    // skips it.
    if (local.ss_family == AF_INET && remote.ss_family == AF_INET) {
        localPort = ntohs(reinterpret_cast<sockaddr_in&>(local).sin_port);
        auto& r = reinterpret_cast<sockaddr_in&>(remote);
        inet_ntop(AF_INET, &r.sin_addr, text, sizeof text);
        peer = peerKey(text, ntohs(r.sin_port));
        return true;
    }
    if (local.ss_family == AF_INET6 && remote.ss_family == AF_INET6) {
        localPort = ntohs(reinterpret_cast<sockaddr_in6&>(local).sin6_port);
        auto& r = reinterpret_cast<sockaddr_in6&>(remote);
        inet_ntop(AF_INET6, &r.sin6_addr, text, sizeof text);
        peer = peerKey(text, ntohs(r.sin6_port));
        return true;
    }
    return false;
}

std::vector<int> openSockets() {
    std::vector<int> fds;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return fds;
    while (auto* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Names that are not wholly numeric, such as "." and "..", are skipped.
        if (end == entry->d_name || *end) continue;
        char target[64] = {};
        std::string link = std::string("/proc/self/fd/") + entry->d_name;
        auto length = readlink(link.c_str(), target, sizeof target - 1);
        // Only the "socket:" prefix is compared, so a target cut off at 63 characters still
        // matches.
        if (length > 0 && std::strncmp(target, "socket:", 7) == 0) fds.push_back(static_cast<int>(fd));
    }
    closedir(dir);
    return fds;
}

}  // namespace

SlowClientGuard::SlowClientGuard(std::chrono::milliseconds requestLimit) : limit_(requestLimit) {}

SlowClientGuard::~SlowClientGuard() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SlowClientGuard::watch(int localPort) {
    std::lock_guard lock(mutex_);
    port_ = localPort;
    // The thread is started only once; a later call changes only the port that later sweeps look
    // at.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void SlowClientGuard::requestRead(const std::string& address, int port) {
    std::lock_guard lock(mutex_);
    auto& connection = connections_[peerKey(address, port)];
    // While handling is set, a connection is never counted as late, however long its handler runs.
    connection.handling = true;
}

void SlowClientGuard::replySent(const std::string& address, int port) {
    std::lock_guard lock(mutex_);
    auto& connection = connections_[peerKey(address, port)];
    connection.handling = false;
    // The idle time is measured from the last reply, not from when the connection was opened.
    connection.waitingSince = Clock::now();
}

void SlowClientGuard::run() {
    // The interval is a quarter of the limit, but never less than 50 ms; for example, a limit of 2
    // s gives 500 ms and a limit of 100 ms gives 50 ms.
    auto interval = std::max(std::chrono::milliseconds(50), limit_ / 4);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The predicate lets the destructor's notify end the wait at once instead of after a full
        // interval.
        wake_.wait_for(lock, interval, [&] { return stopping_; });
        if (stopping_) break;
        // sweep() locks mutex_ itself, so the lock must be released first; otherwise the thread
        // would try to lock a mutex it already holds.
        lock.unlock();
        sweep();
        lock.lock();
    }
}

void SlowClientGuard::sweep() {
    auto now = Clock::now();
    std::vector<std::pair<int, std::string>> late;
    {
        std::lock_guard lock(mutex_);
        // Each entry starts a sweep unseen, and only the entries still open are marked seen again.
        for (auto& [key, connection] : connections_) connection.seen = false;
        for (int fd : openSockets()) {
            int localPort = 0;
            std::string peer;
            if (!describeSocket(fd, localPort, peer) || localPort != port_) continue;
            auto [it, isNew] = connections_.try_emplace(peer);
            auto& connection = it->second;
            // A connection found by the sweep before any report starts waiting now, so it gets the
            // full limit.
            if (isNew) connection.waitingSince = now;
            connection.seen = true;
            // Late connections are only collected here; they are shut down after the lock is
            // released.
            if (!connection.handling && now - connection.waitingSince > limit_) late.emplace_back(fd, peer);
        }
        // Connections that have closed are forgotten.
        for (auto it = connections_.begin(); it != connections_.end();)
            it = it->second.seen ? std::next(it) : connections_.erase(it);
    }
    for (auto& [fd, peer] : late) {
        // The descriptor may have been closed and reused since the scan: only the same
        // connection is shut down.
        int localPort = 0;
        std::string now;
        // shutdown, unlike close, leaves the descriptor to its owner, whose later reads and writes
        // on it then end.
        if (describeSocket(fd, localPort, now) && localPort == port_ && now == peer) ::shutdown(fd, SHUT_RDWR);
    }
}

}  // namespace testshop
