/*
 * Runs one epoll thread that holds every connection until its next request has arrived, and a pool
 * of workers that each answer one such request at a time. New and returning connections reach the
 * watcher through the locked arriving list and an eventfd wake-up; the watcher registers them,
 * reads into them, and moves each ready one to the ready queue. count_ rises on admission and
 * falls wherever a connection ends: closed while waiting, failed registration, dropped by a
 * worker, or cleared at stop.
 */
#include "ConnectionGate.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "ShopCodes.h"

namespace testshop {

namespace {

using Clock = GatedConnection::Clock;

// epoll_wait times out at this interval, so deadlines are checked even when no socket is active; a
// late connection outlives its deadline by at most about this much.
constexpr auto kSweepInterval = std::chrono::milliseconds(25);

// One try, without waiting: the client that sent a head this long gets no more of our time.
void refuseLongHead(GatedConnection& connection) {
    // The body keeps the same Code/Data/Message envelope as the shop's other answers, so the
    // refusal reads like any of them.
    nlohmann::json envelope = {{"Code", static_cast<int>(ShopCode::BadRequest)},
                               {"Data", ""},
                               {"Message", std::string(refusalMessage(ShopCode::BadRequest)) +
                                               ": the request head is too long"}};
    auto body = envelope.dump();
    auto reply = "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: application/json; charset=utf-8\r\n"
                 "Connection: close\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\n\r\n" + body;
    // The socket is non-blocking, so a reply that does not fit is simply cut short; the caller
    // drops the connection right after either way.
    if (connection.ssl)
        SSL_write(connection.ssl, reply.data(), static_cast<int>(reply.size()));
    else
        (void)::send(connection.fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

}  // namespace

ConnectionGate::ConnectionGate(GateLimits limits, SSL_CTX* tls, Serve serve)
    : limits_(limits), tls_(tls), serve_(std::move(serve)) {
    // The gate holds its own reference, so the caller may free its context; the destructor
    // releases this one.
    if (tls_) SSL_CTX_up_ref(tls_);
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeFd_;
    // The eventfd is watched like a socket so that wake() can break epoll_wait when connections
    // arrive or stop is called.
    if (epoll_ < 0 || wakeFd_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeFd_, &event) != 0)
        throw std::runtime_error("the listener cannot watch its connections");
    watcher_ = std::thread([this] { watch(); });
    for (std::size_t i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { work(); });
}

ConnectionGate::~ConnectionGate() {
    stop();
    if (tls_) SSL_CTX_free(tls_);
    if (epoll_ >= 0) ::close(epoll_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void ConnectionGate::admit(int fd) {
    // Past the limit the socket is closed at once with no reply; count_ covers every stage, so
    // connections being answered count too.
    if (stopping_ || count_ >= limits_.maxConnections) {
        ::close(fd);
        return;
    }
    SSL* ssl = nullptr;
    if (tls_) {
        ssl = SSL_new(tls_);
        if (!ssl) {
            ::close(fd);
            return;
        }
        SSL_set_fd(ssl, fd);
        SSL_set_accept_state(ssl);
    }
    // Non-blocking, so reads from the watcher return when the socket is empty instead of stalling
    // every other connection.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // A reply goes out as header and body; without this, Nagle's algorithm and the client's
    // delayed acknowledgement hold the body back tens of milliseconds.
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto connection = std::make_unique<GatedConnection>(fd, ssl);
    // The deadline runs from admission, so over HTTPS the handshake and the whole request must
    // both arrive within the read limit.
    connection->deadline = Clock::now() + limits_.requestReadLimit;
    ++count_;
    {
        std::lock_guard lock(mutex_);
        arriving_.push_back(std::move(connection));
    }
    wake();
}

void ConnectionGate::wake() {
    std::uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
}

void ConnectionGate::watch() {
    epoll_event events[256];
    auto nextSweep = Clock::now() + kSweepInterval;
    while (!stopping_) {
        int ready = epoll_wait(epoll_, events, 256, static_cast<int>(kSweepInterval.count()));
        for (int i = 0; i < ready; ++i) {
            int fd = events[i].data.fd;
            // Reading the eventfd resets its counter so the next wake() raises a fresh event; the
            // arrivals themselves are taken after the loop.
            if (fd == wakeFd_) {
                std::uint64_t count;
                (void)!::read(wakeFd_, &count, sizeof count);
                continue;
            }
            advance(fd);
        }
        std::vector<std::unique_ptr<GatedConnection>> arrived;
        {
            std::lock_guard lock(mutex_);
            // Swapping keeps the lock only briefly, so admit() and the workers never wait while
            // the watcher registers and reads.
            arrived.swap(arriving_);
        }
        for (auto& connection : arrived) take(std::move(connection));
        if (Clock::now() >= nextSweep) {
            sweep();
            nextSweep = Clock::now() + kSweepInterval;
        }
    }
    // Connections still waiting when the watcher ends are destroyed here and leave the count;
    // stop() accounts for the queued ones.
    count_ -= waiting_.size();
    waiting_.clear();
}

void ConnectionGate::take(std::unique_ptr<GatedConnection> connection) {
    int fd = connection->fd;
    epoll_event event{};
    // Edge-triggered: each arrival of bytes wakes the gate once, and advance() reads all there is.
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.fd = fd;
    // A socket that cannot be registered is dropped: it leaves the count and its connection is
    // freed on return.
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        --count_;
        return;
    }
    waiting_[fd] = std::move(connection);
    // Bytes already read with the last request, or held by TLS, raise no event.
    advance(fd);
}

void ConnectionGate::advance(int fd) {
    auto found = waiting_.find(fd);
    if (found == waiting_.end()) return;
    auto& connection = *found->second;
    bool wantsWrite = false;
    if (!connection.continueHandshake(wantsWrite)) return close(fd);
    if (!connection.handshakeDone) return;
    if (!connection.requestReady(limits_.maxGatedBodyBytes)) {
        // The read cap is the head bound plus the gated body bound plus one byte; with the
        // defaults, 65536 + 65536 + 1 = 131073 bytes.
        bool open = connection.readAvailable(limits_.maxHeadBytes + limits_.maxGatedBodyBytes + 1, wantsWrite);
        if (!connection.headComplete()) {
            // An unfinished head past maxHeadBytes gets the 431 refusal and is closed; a client
            // that closed before finishing its head is dropped without a reply.
            if (connection.pendingSize() > limits_.maxHeadBytes) refuseLongHead(connection);
            if (!open || connection.pendingSize() > limits_.maxHeadBytes) close(fd);
            return;
        }
        // A client that closes before its whole body still gets its answer to what came.
        if (open && !connection.requestReady(limits_.maxGatedBodyBytes)) return;
    }
    // The socket leaves epoll while a worker holds it, so the watcher sees none of its events;
    // take() registers it again when it comes back.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    auto ready = std::move(found->second);
    waiting_.erase(found);
    {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(ready));
    }
    workAvailable_.notify_one();
}

void ConnectionGate::close(int fd) {
    auto found = waiting_.find(fd);
    if (found == waiting_.end()) return;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    waiting_.erase(found);
    --count_;
}

void ConnectionGate::sweep() {
    auto now = Clock::now();
    std::vector<int> late;
    for (auto& [fd, connection] : waiting_)
        if (now >= connection->deadline) late.push_back(fd);
    for (int fd : late) close(fd);
}

void ConnectionGate::work() {
    for (;;) {
        std::unique_ptr<GatedConnection> connection;
        {
            std::unique_lock lock(mutex_);
            workAvailable_.wait(lock, [&] { return stopping_ || !ready_.empty(); });
            if (stopping_) return;
            connection = std::move(ready_.front());
            ready_.pop_front();
            // Recorded under the same lock that hands out the connection, so stop() sees every
            // socket a worker holds.
            answering_.insert(connection->fd);
        }
        bool keep = false;
        try {
            // Any exception from serving counts as a closing answer, so one bad request never ends
            // a worker thread.
            keep = serve_(*connection);
        } catch (...) {
            keep = false;
        }
        {
            std::lock_guard lock(mutex_);
            answering_.erase(connection->fd);
        }
        // A kept connection returns through the arriving list with a fresh deadline; otherwise
        // freeing it ends the connection and lowers the count.
        if (keep && !stopping_) {
            giveBack(std::move(connection));
        } else {
            connection.reset();
            --count_;
        }
    }
}

void ConnectionGate::giveBack(std::unique_ptr<GatedConnection> connection) {
    connection->deadline = Clock::now() + limits_.requestReadLimit;
    {
        std::lock_guard lock(mutex_);
        arriving_.push_back(std::move(connection));
    }
    wake();
}

void ConnectionGate::stop() {
    // The exchange lets only the first call wake the watcher and shut sockets down; a later call,
    // such as the destructor's after an explicit stop, only joins.
    if (!stopping_.exchange(true)) {
        wake();
        std::lock_guard lock(mutex_);
        // Workers waiting for a slow client's body or a reply's room end at once.
        for (int fd : answering_) ::shutdown(fd, SHUT_RDWR);
    }
    workAvailable_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    for (auto& worker : workers_)
        if (worker.joinable()) worker.join();
    std::lock_guard lock(mutex_);
    // With every thread joined nothing else touches these lists; connections still queued leave
    // the count here, as the watcher did for waiting_.
    count_ -= arriving_.size() + ready_.size();
    arriving_.clear();
    ready_.clear();
}

}  // namespace testshop
