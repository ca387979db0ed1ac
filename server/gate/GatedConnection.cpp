/*
 * Per-connection input and output for the gate. A GatedConnection records its peer's and its own
 * address and the client's share when built, steps a TLS handshake, and reads without blocking:
 * into `pending` (its unconsumed part starts at `taken`), straight into a spool file, or into
 * nothing while lingering. ConnectionStream is the view a worker's handler gets after hand-over.
 * It serves the bytes already in `pending` first, then the spooled body, then the socket. Reads
 * wait with poll only until the connection's `deadline`; writes wait at most the write timeout
 * each time.
 */
#include "GatedConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <cerrno>
#include <cstring>

#include <openssl/err.h>

#include "ClientShare.h"

namespace testgate {

namespace {

// For any family but IPv4 and IPv6, `text` becomes the empty, zero-filled buffer and `port` is
// left as it was.
void describe(const sockaddr_storage& address, std::string& text, int& port) {
    char buffer[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, buffer, sizeof buffer);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, buffer, sizeof buffer);
        port = ntohs(v6.sin6_port);
    }
    text = buffer;
}

}  // namespace

// Without TLS the handshake counts as done from the start, so `continueHandshake` and `endWrites`
// treat plain connections alike.
GatedConnection::GatedConnection(int fd, SSL* ssl) : fd(fd), ssl(ssl), handshakeDone(ssl == nullptr) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, remoteAddress, remotePort);
    share = clientShare(remoteAddress);
    // `getpeername` may have overwritten `length` with the peer's actual size, so it is reset
    // before `getsockname`.
    length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, localAddress, localPort);
}

GatedConnection::~GatedConnection() {
    if (ssl) {
        // The error queue is cleared afterwards so failures here do not surface in later OpenSSL
        // calls on the same thread.
        if (handshakeDone && !writesEnded) SSL_shutdown(ssl);  // best effort: the socket does not wait
        SSL_free(ssl);
        ERR_clear_error();
    }
    ::close(fd);
}

// Returns false only on a fatal handshake error. WANT_READ and WANT_WRITE keep the handshake
// going, and `wantsWrite` tells the caller to watch for writability.
bool GatedConnection::continueHandshake(bool& wantsWrite) {
    wantsWrite = false;
    if (handshakeDone) return true;
    ERR_clear_error();
    int result = SSL_do_handshake(ssl);
    if (result == 1) {
        handshakeDone = true;
        return true;
    }
    switch (SSL_get_error(ssl, result)) {
        case SSL_ERROR_WANT_READ: return true;
        case SSL_ERROR_WANT_WRITE: wantsWrite = true; return true;
        default: return false;
    }
}

// Returns the bytes read, 0 when nothing is available yet, and -1 when the peer closed (a recv of
// 0) or on error. A TLS read is capped at 2^30 bytes so its size fits an int.
long GatedConnection::receive(char* into, std::size_t size, bool& wantsWrite) {
    wantsWrite = false;
    for (;;) {
        if (ssl) {
            ERR_clear_error();
            int got = SSL_read(ssl, into, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
            if (got > 0) return got;
            switch (SSL_get_error(ssl, got)) {
                case SSL_ERROR_WANT_READ: return 0;
                case SSL_ERROR_WANT_WRITE: wantsWrite = true; return 0;
                default: return -1;
            }
        }
        auto got = ::recv(fd, into, size, 0);
        if (got > 0) return got;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        if (got < 0 && errno == EINTR) continue;
        return -1;
    }
}

// Drops the consumed prefix before reading. For example, 10 bytes with `taken` 4 leaves 6, and at
// most `upTo` minus 6 more are read. Returns false only when the peer closed or the read failed.
bool GatedConnection::readAvailable(std::size_t upTo, bool& wantsWrite) {
    if (taken > 0) {
        pending.erase(0, taken);
        taken = 0;
    }
    char buffer[16 * 1024];
    while (pending.size() < upTo) {
        auto got = receive(buffer, std::min(sizeof buffer, upTo - pending.size()), wantsWrite);
        if (got <= 0) return got == 0;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Body bytes go to the spool file without passing through `pending`. False on close, read failure,
// or a spool append that fails.
bool GatedConnection::spoolAvailable(std::size_t upTo, bool& wantsWrite) {
    char buffer[16 * 1024];
    while (upTo > 0) {
        auto got = receive(buffer, std::min(sizeof buffer, upTo), wantsWrite);
        if (got <= 0) return got == 0;
        if (!spool->append(buffer, static_cast<std::size_t>(got))) return false;
        upTo -= static_cast<std::size_t>(got);
    }
    return true;
}

// Peeks without consuming or blocking. A closed peer and an empty socket both give false; under
// TLS it sees raw record bytes.
bool GatedConnection::bytesArrived() const {
    char byte;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// One attempt only: a partial send counts as failure. MSG_NOSIGNAL keeps a closed peer from
// raising SIGPIPE.
bool GatedConnection::sendNow(const std::string& bytes) {
    if (ssl) {
        ERR_clear_error();
        return SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    }
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Sends close_notify when a session exists, then half-closes, so the client sees the end while the
// gate can still read. `writesEnded` keeps the destructor from shutting down again.
void GatedConnection::endWrites() {
    if (ssl && handshakeDone) {
        ERR_clear_error();
        SSL_shutdown(ssl);
        ERR_clear_error();
    }
    ::shutdown(fd, SHUT_WR);
    writesEnded = true;
}

// Frees the request buffer and reads raw socket bytes, even under TLS, charging each to `budget`.
// True means the socket is empty for now with budget left, so lingering goes on. For example, a
// budget of 20000 reads 16384 and then 3616 and returns false.
bool GatedConnection::dropAvailable(std::size_t& budget) {
    std::string().swap(pending);
    taken = 0;
    // The bytes of a TLS session are thrown away as they come: nothing in them is read.
    char buffer[16 * 1024];
    while (budget > 0) {
        auto got = ::recv(fd, buffer, std::min(sizeof buffer, budget), 0);
        if (got > 0) {
            budget -= static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return false;
}

// Reading waits only until the connection's deadline, recomputed after each EINTR; a deadline
// already past fails without polling. Writing waits the write timeout. Any reported event, hang-up
// included, counts as ready.
bool ConnectionStream::waitFor(short events, bool reading) const {
    for (;;) {
        int timeout = static_cast<int>(writeTimeout_.count());
        if (reading) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(connection_.deadline -
                                                                              GatedConnection::Clock::now());
            if (left.count() <= 0) return false;
            timeout = static_cast<int>(left.count());
        }
        pollfd watched{connection_.fd, events, 0};
        int ready = ::poll(&watched, 1, timeout);
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0;
    }
}

// Buffered, spooled or already decrypted TLS bytes make the stream readable without touching the
// socket.
bool ConnectionStream::is_readable() const {
    if (connection_.pendingSize() > 0) return true;
    if (connection_.spool && connection_.spool->unread() > 0) return true;
    if (connection_.ssl && SSL_pending(connection_.ssl) > 0) return true;
    return waitFor(POLLIN, true);
}

bool ConnectionStream::is_writable() const { return waitFor(POLLOUT, false); }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    auto& c = connection_;
    // A spooled body follows the bytes in memory; the gate read nothing past its end.
    if (c.pendingSize() == 0 && c.spool && c.spool->unread() > 0) {
        // A failed spool read marks the connection, so it is not kept for another request.
        auto got = c.spool->read(ptr, size);
        if (got < 0) c.readFailed = true;
        // Read whole, the body gives its room back before it is answered: its client may
        // send the next as soon as the reply is out.
        else if (c.spool->unread() == 0) c.spool.reset();
        return got;
    }
    // The consumed buffer is emptied and refilled up to 16 KiB at a time. A close after some bytes
    // still hands those bytes out; the next call reports the failure.
    while (c.pendingSize() == 0) {
        c.pending.clear();
        c.taken = 0;
        bool wantsWrite = false;
        if (!c.readAvailable(16 * 1024, wantsWrite)) {
            if (c.pendingSize() > 0) break;  // what came before the close is still served
            c.readFailed = true;
            return -1;
        }
        if (c.pendingSize() > 0) break;
        // Nothing yet: wait for it, within the time the whole request has.
        if (!waitFor(wantsWrite ? POLLOUT : POLLIN, true)) {
            c.readFailed = true;
            return -1;
        }
    }
    // Hands out from `taken`. For example, 100 pending bytes with `taken` 40 and `size` 50 copy 50
    // and leave `taken` at 90.
    auto count = std::min(size, c.pendingSize());
    std::memcpy(ptr, c.pending.data() + c.taken, count);
    c.taken += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    auto& c = connection_;
    // The gate has already told this client to go on with its body.
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    // The handler's own 100 Continue is swallowed once but reported as written. Clearing the flag
    // lets a later one through.
    if (c.continueSent && std::string_view(ptr, size) == kContinue) {
        c.continueSent = false;
        return static_cast<ssize_t>(size);
    }
    std::size_t sent = 0;
    // Writes until every byte is out, waiting in the direction OpenSSL or the socket asks. Each
    // wait is bounded by the write timeout, and any failure returns -1 even after a partial write.
    while (sent < size) {
        if (c.ssl) {
            ERR_clear_error();
            int wrote = SSL_write(c.ssl, ptr + sent, static_cast<int>(std::min<std::size_t>(size - sent, 1 << 30)));
            if (wrote > 0) {
                sent += static_cast<std::size_t>(wrote);
                continue;
            }
            auto error = SSL_get_error(c.ssl, wrote);
            if (error != SSL_ERROR_WANT_WRITE && error != SSL_ERROR_WANT_READ) return -1;
            if (!waitFor(error == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN, false)) return -1;
            continue;
        }
        auto wrote = ::send(c.fd, ptr + sent, size - sent, MSG_NOSIGNAL);
        if (wrote > 0) {
            sent += static_cast<std::size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(POLLOUT, false)) return -1;
            continue;
        }
        return -1;
    }
    return static_cast<ssize_t>(size);
}

// Both addresses were captured when the connection was built, so this makes no system call.
void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.remoteAddress;
    port = connection_.remotePort;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.localAddress;
    port = connection_.localPort;
}

}  // namespace testgate
