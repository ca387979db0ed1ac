#pragma once
// Keeps slow and idle clients from holding the listener's workers. Every connection waits
// here, without a worker, until the head of its next request (and, over HTTPS, the
// handshake before it) has arrived, with its body too when that is small (every request of
// the app but uploads); only then does a worker take it, parse and answer that one
// request and give the connection back. One thread watches every waiting connection
// with epoll, so a crowd that trickles bytes costs a little memory each, bounded by the
// head size and the number of connections, and never a worker.
//
// A connection must deliver each whole request (head and body) within the read limit of
// being accepted or of its previous reply, else it is closed; so is one whose head grows
// past its bound, or one beyond the number of connections kept.

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "GatedConnection.h"

namespace testshop {

struct GateLimits {
    std::size_t workers = 32;
    std::chrono::milliseconds requestReadLimit{10000};
    std::chrono::milliseconds writeTimeout{5000};
    std::size_t maxHeadBytes = 64 * 1024;
    std::size_t maxGatedBodyBytes = 64 * 1024;  // larger bodies are read by the worker
    std::size_t maxConnections = 1000;
};

class ConnectionGate {
public:
    // Answers one request on the connection; true when the connection stays open for another.
    using Serve = std::function<bool(GatedConnection&)>;

    // Over HTTPS when a TLS context is given; the gate takes a reference to it.
    ConnectionGate(GateLimits limits, SSL_CTX* tls, Serve serve);
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // Takes an accepted socket; callable from any thread.
    void admit(int fd);
    // Closes every connection and ends the threads; requests being answered finish first.
    void stop();

    // Connections kept now: waiting, queued for a worker, or being answered.
    std::size_t connections() const { return count_; }

private:
    void watch();
    void work();
    void take(std::unique_ptr<GatedConnection> connection);
    void advance(int fd);
    void close(int fd);
    void sweep();
    void wake();
    void giveBack(std::unique_ptr<GatedConnection> connection);

    const GateLimits limits_;
    SSL_CTX* tls_;
    const Serve serve_;
    int epoll_ = -1;
    int wakeFd_ = -1;
    std::atomic<std::size_t> count_{0};
    std::atomic<bool> stopping_{false};

    // Owned by the watching thread.
    std::unordered_map<int, std::unique_ptr<GatedConnection>> waiting_;

    std::mutex mutex_;
    std::vector<std::unique_ptr<GatedConnection>> arriving_;  // admitted or given back
    std::deque<std::unique_ptr<GatedConnection>> ready_;      // heads complete, for the workers
    std::set<int> answering_;                                 // sockets the workers hold
    std::condition_variable workAvailable_;

    std::thread watcher_;
    std::vector<std::thread> workers_;
};

}  // namespace testshop
