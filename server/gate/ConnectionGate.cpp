#include "ConnectionGate.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "RequestHead.h"

namespace testgate {

namespace {

using Clock = GatedConnection::Clock;

constexpr auto kSweepInterval = std::chrono::milliseconds(25);
constexpr const char* kNoRoomForTheBody = "the server has no room for the body now, try again later";

const char* reasonOf(int status) {
    switch (status) {
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Bad Request";
    }
}

// As an address's share of the connections, and room for at least one body of the bound.
std::size_t spoolShareOf(const GateLimits& limits) {
    if (limits.maxSpooledBytesPerClient) return std::min(limits.maxSpooledBytesPerClient, limits.maxSpooledBytes);
    auto share = limits.maxSpooledBytes / std::max<std::size_t>(1, limits.maxConnections) * limits.maxConnectionsPerClient;
    return std::min(limits.maxSpooledBytes, std::max(share, limits.maxBodyBytes));
}

}  // namespace

ConnectionGate::ConnectionGate(GateLimits limits, SSL_CTX* tls, Serve serve, RefusalBody refusal)
    : limits_(std::move(limits)),
      tls_(tls),
      serve_(std::move(serve)),
      refusal_(std::move(refusal)),
      spoolRoom_(std::make_shared<SpoolRoom>(limits_.maxSpooledBytes)),
      spoolShare_(spoolShareOf(limits_)) {
    if (tls_) SSL_CTX_up_ref(tls_);
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeFd_;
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
    if (stopping_) {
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
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // A reply goes out as header and body; without this, Nagle's algorithm and the client's
    // delayed acknowledgement hold the body back tens of milliseconds.
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto connection = std::make_unique<GatedConnection>(fd, ssl);
    connection->waitingSince = Clock::now();
    connection->deadline = connection->waitingSince + std::min(limits_.firstByteLimit, limits_.requestReadLimit);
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
            if (fd == wakeFd_) {
                std::uint64_t count;
                (void)!::read(wakeFd_, &count, sizeof count);
                continue;
            }
            if (events[i].events & EPOLLIN) heardFrom(fd);
            advance(fd);
        }
        std::vector<std::unique_ptr<GatedConnection>> arrived;
        {
            std::lock_guard lock(mutex_);
            arrived.swap(arriving_);
        }
        for (auto& connection : arrived) take(std::move(connection));
        if (Clock::now() >= nextSweep) {
            sweep();
            nextSweep = Clock::now() + kSweepInterval;
        }
    }
    for (auto& [fd, waiting] : waiting_) forget(*waiting.connection);
    waiting_.clear();
    silence_.clear();
    silenceOfClient_.clear();
    spooling_.clear();
}

// Closes the silent longest connection of the newcomer's address when that address has its
// share, and the silent longest of all when the gate is full; false when no waiting
// connection can make the room needed.
bool ConnectionGate::makeRoomFor(const GatedConnection& newcomer) {
    if (connectionsOf(newcomer.share) >= limits_.maxConnectionsPerClient) {
        int silent = longestSilent(&newcomer.share);
        if (connectionsOf(newcomer.share) >= limits_.maxConnectionsPerClient) {  // else one it read has ended
            if (silent < 0) return false;
            close(silent);
        }
    }
    if (count_ >= limits_.maxConnections) {
        int silent = longestSilent(nullptr);
        if (count_ < limits_.maxConnections) return true;  // one it read has ended
        if (silent < 0) return false;
        close(silent);
    }
    return true;
}

std::size_t ConnectionGate::connectionsOf(const std::string& share) {
    std::lock_guard lock(clientsMutex_);
    auto found = perClient_.find(share);
    return found == perClient_.end() ? 0 : found->second;
}

// Bytes waiting on a socket are news the gate has not taken in yet: such a connection is
// read first, and so goes to the back, before the next is looked at.
int ConnectionGate::longestSilent(const std::string* share) {
    auto order = [&]() -> const SilenceOrder* {
        if (!share) return &silence_;
        auto found = silenceOfClient_.find(*share);
        return found == silenceOfClient_.end() ? nullptr : &found->second;
    };
    auto first = [&] { return order() ? order()->first() : -1; };
    for (std::size_t looked = 0, waiting = order() ? order()->size() : 0; looked < waiting; ++looked) {
        int fd = first();
        if (fd < 0 || waiting_.at(fd).lingering || !waiting_.at(fd).connection->bytesArrived()) return fd;
        heardFrom(fd);
        advance(fd);
    }
    return first();
}

// Closes waiting bodies, silent longest first, until the gate's spool has room for `bytes`
// more for the one arriving. A body whose bytes wait unread is arriving too: it goes to the
// back, to be read when its turn comes. An address that has had a body closed so within the
// time a request has takes no room from others meanwhile, so that bodies closed and sent
// again cannot keep taking each other's room.
bool ConnectionGate::makeSpoolRoom(int arriving, std::size_t bytes) {
    const auto now = Clock::now();
    auto gaveWay = gaveWayAt_.find(waiting_.at(arriving).connection->share);
    if (gaveWay != gaveWayAt_.end() && now - gaveWay->second < limits_.requestReadLimit) return false;
    auto full = [&] { return spoolRoom_->used.load() + bytes > spoolRoom_->limit; };
    for (std::size_t looked = 0, spooling = spooling_.size(); full() && looked < spooling; ++looked) {
        int fd = spooling_.first();
        if (fd < 0) break;
        auto& waiting = waiting_.at(fd);
        if (fd == arriving || waiting.connection->bytesArrived()) {
            spooling_.heard(*waiting.spooling);
            continue;
        }
        gaveWayAt_[waiting.connection->share] = now;
        refuse(fd, 503, kNoRoomForTheBody);
    }
    return !full();
}

void ConnectionGate::heardFrom(int fd) {
    auto found = waiting_.find(fd);
    if (found == waiting_.end()) return;
    auto& waiting = found->second;
    silence_.heard(waiting.inGate);
    silenceOfClient_.at(waiting.connection->share).heard(waiting.ofClient);
    if (waiting.spooling) spooling_.heard(*waiting.spooling);
}

std::shared_ptr<SpoolRoom> ConnectionGate::spoolRoomOf(const std::string& share) {
    auto& kept = spoolRoomOfClient_[share];
    auto room = kept.lock();
    if (!room) {
        room = std::make_shared<SpoolRoom>(spoolShare_);
        kept = room;
    }
    return room;
}

void ConnectionGate::take(std::unique_ptr<GatedConnection> connection) {
    if (!connection->counted) {
        if (!makeRoomFor(*connection)) return;  // every connection is being answered
        connection->counted = true;
        ++count_;
        std::lock_guard lock(clientsMutex_);
        ++perClient_[connection->share];
    }
    int fd = connection->fd;
    epoll_event event{};
    // Edge-triggered: each arrival of bytes wakes the gate once, and advance() reads all there is.
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.fd = fd;
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        forget(*connection);
        return;
    }
    auto inGate = silence_.add(fd);
    auto ofClient = silenceOfClient_[connection->share].add(fd);
    waiting_[fd] = Waiting{std::move(connection), inGate, ofClient, std::nullopt, std::nullopt};
    // Bytes already read with the last request, or held by TLS, raise no event.
    advance(fd);
    // Nor do bytes that came before it was watched: what it has sent by now is heard.
    auto still = waiting_.find(fd);
    if (still != waiting_.end() && (still->second.connection->pendingSize() > 0 || still->second.connection->spool))
        heardFrom(fd);
}

void ConnectionGate::advance(int fd) {
    auto found = waiting_.find(fd);
    if (found == waiting_.end()) return;
    if (found->second.lingering) return drain(fd);
    auto& connection = *found->second.connection;
    if (!connection.heard && (connection.pendingSize() > 0 || connection.bytesArrived())) {
        // Heard from at last: the whole request now has the usual time.
        connection.heard = true;
        connection.deadline = connection.waitingSince + limits_.requestReadLimit;
    }
    bool wantsWrite = false;
    if (!connection.continueHandshake(wantsWrite)) return close(fd);
    if (!connection.handshakeDone) return;
    bool open = true;
    if (!connection.spool)
        open = connection.readAvailable(limits_.maxHeadBytes + limits_.bodyInMemoryBytes + 1, wantsWrite);
    auto unread = std::string_view(connection.pending).substr(connection.taken);
    auto head = RequestHead::inspect(unread);
    // A head the HTTP library would read otherwise than the gate, or whose body it would wait for.
    if (head.refusal) return refuse(fd, head.refusal->status, head.refusal->why);
    if (head.length == 0) {
        if (unread.size() > limits_.maxHeadBytes) return refuse(fd, 431, "the request head is too long");
        if (!open) close(fd);
        return;
    }
    if (head.length > limits_.maxHeadBytes) return refuse(fd, 431, "the request head is too long");
    if (head.contentLength && *head.contentLength > limits_.maxBodyBytes)
        return refuse(fd, 413, "the request body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
    const std::size_t whole = head.length + head.contentLength.value_or(0);
    if (unread.size() >= whole) return handOver(fd);
    // A client that closes before its whole body still gets its answer to what came.
    if (!open && !connection.spool) return handOver(fd);
    if (head.expectsContinue && !connection.continueSent) {
        if (!connection.sendNow("HTTP/1.1 100 Continue\r\n\r\n")) return close(fd);
        connection.continueSent = true;
    }
    if (*head.contentLength <= limits_.bodyInMemoryBytes) return;  // the rest comes into `pending`
    if (!connection.spool) {
        connection.spool = BodySpool::open(limits_.spoolFolder, spoolRoom_, spoolRoomOf(connection.share),
                                           [this, fd](std::size_t bytes) { return makeSpoolRoom(fd, bytes); });
        if (!connection.spool) return refuse(fd, 503, kNoRoomForTheBody);
        found->second.spooling = spooling_.add(fd);
        spooling_.heard(*found->second.spooling);
        // The body goes to the spool from its first byte: a waiting upload keeps no more
        // than its head in memory.
        if (!connection.spool->append(unread.data() + head.length, unread.size() - head.length))
            return connection.spool->outOfRoom() ? refuse(fd, 503, kNoRoomForTheBody) : close(fd);
        connection.pending.erase(0, connection.taken);
        connection.taken = 0;
        connection.pending.resize(head.length);
        connection.pending.shrink_to_fit();
    }
    const std::size_t missing = *head.contentLength - connection.spool->size();
    if (!connection.spoolAvailable(missing, wantsWrite))
        return connection.spool->outOfRoom() ? refuse(fd, 503, kNoRoomForTheBody) : close(fd);
    if (connection.spool->size() >= *head.contentLength) handOver(fd);
}

std::unique_ptr<GatedConnection> ConnectionGate::unwatch(int fd) {
    auto found = waiting_.find(fd);
    if (found == waiting_.end()) return nullptr;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    auto connection = std::move(found->second.connection);
    silence_.remove(found->second.inGate);
    auto ofClient = silenceOfClient_.find(connection->share);
    ofClient->second.remove(found->second.ofClient);
    if (ofClient->second.empty()) silenceOfClient_.erase(ofClient);
    if (found->second.spooling) spooling_.remove(*found->second.spooling);
    waiting_.erase(found);
    return connection;
}

void ConnectionGate::handOver(int fd) {
    auto ready = unwatch(fd);
    {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(ready));
    }
    workAvailable_.notify_one();
}

// One try, without waiting: a client that sent what we refuse gets no more of our time
// than the linger that lets it read the refusal.
void ConnectionGate::refuse(int fd, int status, const std::string& why) {
    auto& connection = *waiting_.at(fd).connection;
    auto body = refusal_(status, why);
    bool sent = connection.sendNow("HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) +
                                   "\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\n"
                                   "Content-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n" + body);
    if (sent)
        linger(fd);
    else
        close(fd);
}

// The refusal has gone; what the client still sends is read and dropped until it closes,
// so that its bytes meet no reset (see the header). The body's room goes back at once.
void ConnectionGate::linger(int fd) {
    auto& waiting = waiting_.at(fd);
    auto& connection = *waiting.connection;
    connection.spool.reset();
    if (waiting.spooling) spooling_.remove(*waiting.spooling);
    waiting.spooling.reset();
    silence_.answered(waiting.inGate);
    silenceOfClient_.at(connection.share).answered(waiting.ofClient);
    waiting.lingering = limits_.maxHeadBytes + limits_.maxBodyBytes;
    connection.deadline = Clock::now() + limits_.lingerTime;
    connection.endWrites();
    drain(fd);
}

void ConnectionGate::drain(int fd) {
    auto& waiting = waiting_.at(fd);
    if (!waiting.connection->dropAvailable(*waiting.lingering)) close(fd);
}

void ConnectionGate::close(int fd) {
    if (auto connection = unwatch(fd)) forget(*connection);
}

void ConnectionGate::forget(GatedConnection& connection) {
    if (!connection.counted) return;
    connection.counted = false;
    --count_;
    std::lock_guard lock(clientsMutex_);
    auto found = perClient_.find(connection.share);
    if (found != perClient_.end() && --found->second == 0) perClient_.erase(found);
}

void ConnectionGate::sweep() {
    auto now = Clock::now();
    std::vector<int> late;
    for (auto& [fd, waiting] : waiting_)
        if (now >= waiting.connection->deadline) late.push_back(fd);
    for (int fd : late) close(fd);
    std::erase_if(spoolRoomOfClient_, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(gaveWayAt_, [&](const auto& entry) { return now - entry.second >= limits_.requestReadLimit; });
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
            answering_.insert(connection->fd);
        }
        bool keep = false;
        try {
            keep = serve_(*connection);
        } catch (...) {
            keep = false;
        }
        {
            std::lock_guard lock(mutex_);
            answering_.erase(connection->fd);
        }
        if (connection->requestUnfinished()) keep = false;
        connection->spool.reset();
        connection->continueSent = false;
        if (keep && !stopping_) {
            giveBack(std::move(connection));
        } else {
            forget(*connection);
            connection.reset();
        }
    }
}

void ConnectionGate::giveBack(std::unique_ptr<GatedConnection> connection) {
    connection->waitingSince = Clock::now();
    connection->deadline = connection->waitingSince + limits_.requestReadLimit;
    {
        std::lock_guard lock(mutex_);
        arriving_.push_back(std::move(connection));
    }
    wake();
}

void ConnectionGate::stop() {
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
    for (auto& connection : arriving_) forget(*connection);
    for (auto& connection : ready_) forget(*connection);
    arriving_.clear();
    ready_.clear();
}

}  // namespace testgate
