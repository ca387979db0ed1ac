#pragma once
// Keeps slow clients from holding the listener's workers. A connection must deliver each
// whole request (headers and body, and the TLS handshake before the first) within a time
// limit of being accepted or of its previous reply; one that does not is shut down, which
// ends the worker's wait at once. Requests being handled are never cut.
//
// The HTTP library keeps accepted sockets to itself, so the guard finds them in the
// process's open files by the listener's port, and knows requests by the peer's address.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testshop {

class SlowClientGuard {
public:
    using Clock = std::chrono::steady_clock;

    explicit SlowClientGuard(std::chrono::milliseconds requestLimit);
    ~SlowClientGuard();
    SlowClientGuard(const SlowClientGuard&) = delete;
    SlowClientGuard& operator=(const SlowClientGuard&) = delete;

    // The port whose accepted connections are watched; the guard starts watching.
    void watch(int localPort);
    // A whole request from this peer has been read; its handler starts.
    void requestRead(const std::string& address, int port);
    // The reply to this peer has gone out; the next request's time starts.
    void replySent(const std::string& address, int port);

private:
    struct Connection {
        Clock::time_point waitingSince;
        bool handling = false;
        bool seen = true;
    };
    void run();
    void sweep();

    const std::chrono::milliseconds limit_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, Connection> connections_;  // by "address port"
    std::thread thread_;
};

}  // namespace testshop
