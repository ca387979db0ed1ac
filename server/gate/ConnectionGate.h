#pragma once
// Keeps slow, idle and greedy clients from holding a listener. Every connection waits
// here, without a worker, until its next request has arrived whole: the head (and, over
// HTTPS, the handshake before it) and the body, kept in memory when small and spooled to
// a nameless temporary file when large; only then does a worker take it, parse and answer
// that one request and give the connection back. One thread watches every waiting
// connection with epoll, so a crowd that trickles bytes costs a little memory each, bounded
// by the head and in-memory body sizes and the number of connections, and never a worker.
//
// A new connection must send its first byte within the first-byte limit and each whole
// request within the read limit of being accepted or of its previous reply, else it is
// closed; so is one whose head grows past its bound (431), whose body is declared larger
// than the upload bound (413) or not declared at all (411), or whose declared length is not
// plain digits or disagrees with itself (400). When room is needed, the waiting connection
// silent longest gives way (SilenceOrder.h): one that has sent nothing of its request before
// one that has begun, each by the last bytes received from it, so an upload arriving
// steadily is not cut for connections that only wait. One client address (an IPv6 one by
// its /64) keeps at most its share of the connections: its next one makes room by closing
// that address's silent longest; when the gate is full, that of any address makes room;
// only when every connection is being answered is a newcomer refused. Spooled bodies count
// against the gate's room and, in the same proportion as connections, against the room of
// the client's address: a body past its address's share is refused (503), and when the
// gate's room is full the waiting body silent longest gives way to one that is arriving
// (its client gets 503 and the connection is closed), unless the arriving body's address
// has itself had a body closed so within a request's time (then it is the one refused). A
// body read whole by its worker gives its room back before it is answered.
//
// A refusal the gate sends itself may reach a client that is still sending its request.
// Closing with those bytes unread would answer them with a reset, and the client, stopped in
// its sending, would report a network error instead of the refusal. So the gate lingers: it
// gives back the body's room, ends its own side of the connection and reads and drops what
// still comes, until the client closes, or for the linger time and at most the bytes of a
// head and a body of the upload bound, and then closes. Lingering takes no worker, and a
// lingering connection is the first to give way when room is needed.

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "GatedConnection.h"
#include "SilenceOrder.h"

namespace testgate {

struct GateLimits {
    std::size_t workers = 32;
    std::chrono::milliseconds firstByteLimit{3000};     // a new connection's first byte
    std::chrono::milliseconds requestReadLimit{10000};  // each whole request
    std::chrono::milliseconds writeTimeout{5000};
    std::size_t maxHeadBytes = 64 * 1024;
    std::size_t bodyInMemoryBytes = 64 * 1024;  // larger bodies are spooled to a file
    std::size_t maxBodyBytes = 16 * 1024 * 1024;  // the upload bound; larger are refused
    std::size_t maxSpooledBytes = std::size_t(1) << 30;  // all spooled bodies at once
    // One address's spooled bodies at once; 0: its share of the connections' part of the
    // whole, and never less than one body of the upload bound.
    std::size_t maxSpooledBytesPerClient = 0;
    std::string spoolFolder;  // empty: the system's temporary folder
    std::size_t maxConnections = 1000;
    std::size_t maxConnectionsPerClient = 64;
    std::chrono::milliseconds lingerTime{2000};  // after a refusal the gate sends itself
};

class ConnectionGate {
public:
    // Answers one request on the connection; true when the connection stays open for another.
    using Serve = std::function<bool(GatedConnection&)>;
    // The body of a refusal the gate sends itself (status and a short reason).
    using RefusalBody = std::function<std::string(int status, const std::string& why)>;

    // Over HTTPS when a TLS context is given; the gate takes a reference to it.
    ConnectionGate(GateLimits limits, SSL_CTX* tls, Serve serve, RefusalBody refusal);
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // Takes an accepted socket; callable from any thread.
    void admit(int fd);
    // Closes every connection and ends the threads; requests being answered finish first.
    void stop();

    // Connections kept now: waiting, queued for a worker, or being answered.
    std::size_t connections() const { return count_; }
    const GateLimits& limits() const { return limits_; }

private:
    struct Waiting {
        std::unique_ptr<GatedConnection> connection;
        SilenceOrder::Place inGate;    // in `silence_`
        SilenceOrder::Place ofClient;  // in `silenceOfClient_` under its address
        std::optional<SilenceOrder::Place> spooling;  // in `spooling_` while its body is spooled
        std::optional<std::size_t> lingering;  // refused: the bytes it may still send before it is closed
    };
    using SpoolRooms = std::unordered_map<std::string, std::weak_ptr<SpoolRoom>>;

    void watch();
    void work();
    void take(std::unique_ptr<GatedConnection> connection);
    bool makeRoomFor(const GatedConnection& newcomer);
    std::size_t connectionsOf(const std::string& share);
    // The first to give way of the address's waiting connections, or of all when null.
    int longestSilent(const std::string* share);
    bool makeSpoolRoom(int arriving, std::size_t bytes);
    void heardFrom(int fd);
    std::shared_ptr<SpoolRoom> spoolRoomOf(const std::string& share);
    void advance(int fd);
    void handOver(int fd);
    // Takes the socket out of the waiting lists; answers its connection.
    std::unique_ptr<GatedConnection> unwatch(int fd);
    void refuse(int fd, int status, const std::string& why);
    void linger(int fd);
    void drain(int fd);
    void close(int fd);
    void forget(GatedConnection& connection);
    void sweep();
    void wake();
    void giveBack(std::unique_ptr<GatedConnection> connection);

    const GateLimits limits_;
    SSL_CTX* tls_;
    const Serve serve_;
    const RefusalBody refusal_;
    int epoll_ = -1;
    int wakeFd_ = -1;
    std::atomic<std::size_t> count_{0};
    const std::shared_ptr<SpoolRoom> spoolRoom_;  // all spooled bodies
    const std::size_t spoolShare_;                 // of one address
    std::atomic<bool> stopping_{false};

    // Owned by the watching thread.
    std::unordered_map<int, Waiting> waiting_;
    SilenceOrder silence_;                                         // waiting sockets
    std::unordered_map<std::string, SilenceOrder> silenceOfClient_;  // the same by address
    SilenceOrder spooling_;  // waiting sockets whose bodies are being spooled
    SpoolRooms spoolRoomOfClient_;  // by address, while it spools a body
    // By address: when one of its bodies last gave way for room, while within a request's time.
    std::unordered_map<std::string, GatedConnection::Clock::time_point> gaveWayAt_;

    std::mutex clientsMutex_;
    std::unordered_map<std::string, std::size_t> perClient_;  // connections kept, by address's share

    std::mutex mutex_;
    std::vector<std::unique_ptr<GatedConnection>> arriving_;  // admitted or given back
    std::deque<std::unique_ptr<GatedConnection>> ready_;      // requests complete, for the workers
    std::set<int> answering_;                                 // sockets the workers hold
    std::condition_variable workAvailable_;

    std::thread watcher_;
    std::vector<std::thread> workers_;
};

}  // namespace testgate
