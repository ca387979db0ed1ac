/*
 * Wraps an accepted socket, with or without TLS, so that a request can be gathered before it is
 * handled and then streamed to the HTTP layer. GatedConnection reads into pending, where taken
 * marks how much has already been consumed. readAvailable drops that consumed prefix before
 * reading more, and headComplete and requestReady look only at the unread part. ConnectionStream
 * serves reads from that same buffer before reading the socket again. It waits with poll, within
 * the connection's deadline for reads and within the write timeout for writes. Destroying the
 * connection frees its TLS state and closes the descriptor.
 */
#include "GatedConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <cerrno>
#include <cstring>

#include <openssl/err.h>

namespace testshop {

namespace {

// For a family other than IPv4 or IPv6, the zeroed buffer leaves the text empty and the port
// untouched.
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

// A connection without ssl counts as handshaken from the start, so continueHandshake returns at
// once and the destructor skips SSL_shutdown. If a name lookup fails, its fields keep their
// defaults.
GatedConnection::GatedConnection(int fd, SSL* ssl) : fd(fd), ssl(ssl), handshakeDone(ssl == nullptr) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, remoteAddress, remotePort);
    length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, localAddress, localPort);
}

GatedConnection::~GatedConnection() {
    if (ssl) {
        if (handshakeDone) SSL_shutdown(ssl);  // best effort: the socket does not wait
        SSL_free(ssl);
        ERR_clear_error();
    }
    ::close(fd);
}

bool GatedConnection::continueHandshake(bool& wantsWrite) {
    wantsWrite = false;
    if (handshakeDone) return true;
    // Clearing the thread's OpenSSL error queue first lets SSL_get_error judge only this call's
    // result.
    ERR_clear_error();
    int result = SSL_do_handshake(ssl);
    if (result == 1) {
        handshakeDone = true;
        return true;
    }
    // WANT_READ and WANT_WRITE mean the handshake is still under way, so true keeps the connection
    // open. wantsWrite tells the caller to wait until the socket is writable; any other error ends
    // the connection.
    switch (SSL_get_error(ssl, result)) {
        case SSL_ERROR_WANT_READ: return true;
        case SSL_ERROR_WANT_WRITE: wantsWrite = true; return true;
        default: return false;
    }
}

bool GatedConnection::readAvailable(std::size_t upTo, bool& wantsWrite) {
    wantsWrite = false;
    if (taken > 0) {
        pending.erase(0, taken);
        taken = 0;
    }
    char buffer[16 * 1024];
    // pending never grows past upTo. With upTo 20000 and 5000 bytes pending, the first read asks
    // for min(16384, 15000) = 15000 bytes.
    while (pending.size() < upTo) {
        auto room = std::min(sizeof buffer, upTo - pending.size());
        if (ssl) {
            ERR_clear_error();
            int got = SSL_read(ssl, buffer, static_cast<int>(room));
            if (got > 0) {
                pending.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            switch (SSL_get_error(ssl, got)) {
                case SSL_ERROR_WANT_READ: return true;
                case SSL_ERROR_WANT_WRITE: wantsWrite = true; return true;
                default: return false;
            }
        }
        // A zero return means the peer closed the connection. It falls through to false, as does
        // any error other than would-block or an interrupt.
        auto got = ::recv(fd, buffer, room, 0);
        if (got > 0) {
            pending.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
    return true;
}

namespace {

// The length of the head at the start of the text (through its blank line); 0 while incomplete.
std::size_t headLength(std::string_view text) {
    // Either a CRLF blank line or a bare-LF one ends a head, whichever comes first; npos sorts
    // last. For example, "GET / HTTP/1.1\r\n\r\n" gives 18.
    auto crlf = text.find("\r\n\r\n"), lf = text.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos) return 0;
    return crlf < lf ? crlf + 4 : lf + 2;
}

// The value of a header of the head (its name in lower case, with the colon); nothing without it.
std::optional<std::string_view> headerValue(std::string_view head, std::string_view name) {
    // Scanning starts after the first newline, so the request line is never taken for a header.
    // The returned value keeps its leading spaces and trailing carriage return, and only the first
    // matching line counts.
    for (std::size_t at = head.find('\n'); at != std::string_view::npos; at = head.find('\n', at + 1)) {
        auto line = head.substr(at + 1, head.find('\n', at + 1) - at - 1);
        if (line.size() < name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
        if (same) return line.substr(name.size());
    }
    return std::nullopt;
}

// The Content-Length the head declares; nothing without one or with a malformed one.
std::optional<std::size_t> contentLength(std::string_view head) {
    auto found = headerValue(head, "content-length:");
    if (!found) return std::nullopt;
    auto value = *found;
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    std::size_t length = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    // A sign, inner spaces, trailing text or a value too large for size_t makes the length count
    // as malformed.
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return length;
}

}  // namespace

bool GatedConnection::headComplete() const {
    return headLength(std::string_view(pending.data() + taken, pending.size() - taken)) > 0;
}

bool GatedConnection::requestReady(std::size_t bodyBound) const {
    std::string_view unread(pending.data() + taken, pending.size() - taken);
    auto head = headLength(unread);
    if (head == 0) return false;
    // A client that waits for "100 Continue" before its body is answered by the worker.
    if (headerValue(unread.substr(0, head), "expect:")) return true;
    auto body = contentLength(unread.substr(0, head));
    // The request is ready when it has no usable length, so the worker deals with it. It is also
    // ready when the declared body exceeds the bound, so it can be refused without waiting for the
    // body. Otherwise it is ready once head and body have both arrived: a 100-byte head declaring
    // 50 needs 150 unread bytes.
    return !body || *body > bodyBound || unread.size() >= head + *body;
}

bool ConnectionStream::waitFor(short events, bool reading) const {
    for (;;) {
        // Writes wait up to the fixed write timeout. Reads wait only for what is left before the
        // request's deadline and fail once that has passed. A poll interrupted by a signal retries
        // with a freshly computed timeout.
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

bool ConnectionStream::is_readable() const {
    // Bytes already buffered, or decrypted by TLS but not yet taken, can be read without touching
    // the socket, and poll on the socket alone would not see them.
    if (connection_.pendingSize() > 0) return true;
    if (connection_.ssl && SSL_pending(connection_.ssl) > 0) return true;
    return waitFor(POLLIN, true);
}

bool ConnectionStream::is_writable() const { return waitFor(POLLOUT, false); }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    auto& c = connection_;
    while (c.pendingSize() == 0) {
        // Once everything has been consumed, the buffer is reset rather than compacted, and at
        // most 16 KiB more is read.
        c.pending.clear();
        c.taken = 0;
        bool wantsWrite = false;
        if (!c.readAvailable(16 * 1024, wantsWrite)) {
            if (c.pendingSize() > 0) break;  // what came before the close is still served
            return -1;
        }
        if (c.pendingSize() > 0) break;
        // Nothing yet: wait for it, within the time the whole request has.
        if (!waitFor(wantsWrite ? POLLOUT : POLLIN, true)) return -1;
    }
    // Hands out no more than the caller asked for and advances taken, so the rest waits for the
    // next read.
    auto count = std::min(size, c.pendingSize());
    std::memcpy(ptr, c.pending.data() + c.taken, count);
    c.taken += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    auto& c = connection_;
    std::size_t sent = 0;
    while (sent < size) {
        if (c.ssl) {
            ERR_clear_error();
            // Each SSL_write is capped at 1 GiB so the length fits in an int.
            int wrote = SSL_write(c.ssl, ptr + sent, static_cast<int>(std::min<std::size_t>(size - sent, 1 << 30)));
            if (wrote > 0) {
                sent += static_cast<std::size_t>(wrote);
                continue;
            }
            auto error = SSL_get_error(c.ssl, wrote);
            // TLS may need input before a write can go on, so WANT_READ waits for the socket to be
            // readable. Both waits use the write timeout.
            if (error != SSL_ERROR_WANT_WRITE && error != SSL_ERROR_WANT_READ) return -1;
            if (!waitFor(error == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN, false)) return -1;
            continue;
        }
        // With MSG_NOSIGNAL, a peer that has gone away gives an error rather than SIGPIPE.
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
    // The full size is returned only once every byte has gone out; a failure part way through
    // returns -1.
    return static_cast<ssize_t>(size);
}

// Returns the address looked up when the connection was built, empty if that lookup failed.
void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.remoteAddress;
    port = connection_.remotePort;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.localAddress;
    port = connection_.localPort;
}

}  // namespace testshop
