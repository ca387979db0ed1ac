#pragma once
// HTTP/1.1 posts over one kept-alive connection from a loopback address of its own (so the
// shop sees them all as one client address's), plain or over TLS, each with how it ended:
// a reply (its status and the envelope's Code), a reset, the connection ending without a
// reply, a reply that never came, or no connection at all. A refusal the shop sent before
// it cut an upload short counts as its reply whenever it can still be read (and says it
// was cut short); a reset is a connection that ended so with nothing to read.
//
// The process should ignore SIGPIPE: a TLS write to a closed connection would raise it.

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <netinet/tcp.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "../tests/support/LoopbackConnection.h"

namespace loopbackhttp {

enum class Ending { Answered, Reset, Closed, TimedOut, NoConnection };

struct Reply {
    Ending ending = Ending::NoConnection;
    bool cutShort = false;  // answered, but the shop ended the connection before it had the whole request
    int status = 0;
    std::optional<int> code;  // the envelope's Code, when the body is one
    nlohmann::json body;      // the reply parsed, null when it is no JSON
};

// A value inside a reply's Data, a string as it is and anything else as JSON; empty when
// there is none.
inline std::string dataText(const Reply& reply, const char* name) {
    if (!reply.body.is_object() || !reply.body.contains("Data") || !reply.body["Data"].is_object()) return "";
    auto& data = reply.body["Data"];
    auto found = data.find(name);
    if (found == data.end()) return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// A client context that trusts the shop's own certificate.
class TlsContext {
public:
    explicit TlsContext(const std::string& caFile) : context_(SSL_CTX_new(TLS_client_method()), SSL_CTX_free) {
        if (!context_ || SSL_CTX_load_verify_locations(context_.get(), caFile.c_str(), nullptr) != 1) {
            context_.reset();
            ERR_clear_error();
            return;
        }
        SSL_CTX_set_verify(context_.get(), SSL_VERIFY_PEER, nullptr);
        SSL_CTX_set_mode(context_.get(), SSL_MODE_AUTO_RETRY);
    }
    SSL_CTX* get() const { return context_.get(); }

private:
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
};

class Connection {
public:
    // tls: null for plain HTTP. A reply not complete within the timeout ends the connection.
    Connection(std::string from, int port, SSL_CTX* tls = nullptr, int timeoutSeconds = 30)
        : from_(std::move(from)), port_(port), tls_(tls), timeoutSeconds_(timeoutSeconds) {}
    ~Connection() { drop(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A POST of the body; bearer, when given, goes as "Authorization: Bearer ...".
    Reply post(const std::string& target, const std::string& contentType, const std::string& body,
               const std::string& bearer = "") {
        Reply reply;
        if (fd_ < 0 && (reply.ending = open()) != Ending::Answered) {
            drop();
            return reply;
        }
        std::string head = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                           "\r\nConnection: keep-alive\r\nContent-Type: " + contentType +
                           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        if (!bearer.empty()) head += "Authorization: Bearer " + bearer + "\r\n";
        head += "\r\n";
        // A small request goes in one write, as a client's buffered request does.
        const bool whole = body.size() <= kOneWrite;
        if (whole) head += body;
        auto sent = sendAll(head);
        if (sent == Ending::Answered && !whole) sent = sendAll(body);
        // The shop may answer before it has read the whole body and then close: its
        // reply is still there to read on a plain connection.
        if (sent != Ending::Answered && ssl_) {
            reply.ending = sent;
            drop();
            return reply;
        }
        bool closes = sent != Ending::Answered;
        reply.ending = receive(reply, closes);
        reply.cutShort = reply.ending == Ending::Answered && sent != Ending::Answered;
        if (reply.ending != Ending::Answered && sent == Ending::Reset) reply.ending = Ending::Reset;
        if (closes || reply.ending != Ending::Answered) drop();
        return reply;
    }

private:
    static constexpr std::size_t kOneWrite = 64 * 1024;

    Ending open() {
        fd_ = connectFrom(from_, port_);
        if (fd_ < 0) return Ending::NoConnection;
        timeval wait{timeoutSeconds_, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        // As the app's network library does: no write waits for the acknowledgement of the last.
        int yes = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        if (!tls_) return Ending::Answered;
        ssl_ = SSL_new(tls_);
        SSL_set_fd(ssl_, fd_);
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), "127.0.0.1");
        if (SSL_connect(ssl_) == 1) return Ending::Answered;
        int error = errno;
        ERR_clear_error();
        return error == ECONNRESET ? Ending::Reset : Ending::NoConnection;
    }

    void drop() {
        if (ssl_) SSL_free(ssl_);
        ssl_ = nullptr;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    // What a failed read or write means.
    static Ending failure(int error) {
        if (error == ECONNRESET || error == EPIPE) return Ending::Reset;
        if (error == EAGAIN || error == EWOULDBLOCK) return Ending::TimedOut;
        return Ending::Closed;
    }

    // Bytes moved (> 0), or how the connection failed.
    long transfer(char* data, std::size_t size, bool writing, Ending& failed) {
        if (!ssl_) {
            auto n = writing ? send(fd_, data, size, MSG_NOSIGNAL) : recv(fd_, data, size, 0);
            if (n > 0) return long(n);
            failed = n == 0 ? Ending::Closed : failure(errno);
            return -1;
        }
        int n = writing ? SSL_write(ssl_, data, int(std::min<std::size_t>(size, 1 << 20)))
                        : SSL_read(ssl_, data, int(std::min<std::size_t>(size, 1 << 20)));
        if (n > 0) return n;
        int error = errno;
        int kind = SSL_get_error(ssl_, n);
        ERR_clear_error();
        if (kind == SSL_ERROR_WANT_READ || kind == SSL_ERROR_WANT_WRITE) failed = Ending::TimedOut;
        else failed = kind == SSL_ERROR_SYSCALL && error != 0 ? failure(error) : Ending::Closed;
        return -1;
    }

    Ending sendAll(const std::string& bytes) {
        Ending failed = Ending::Closed;
        for (std::size_t at = 0; at < bytes.size();) {
            auto n = transfer(const_cast<char*>(bytes.data()) + at, bytes.size() - at, true, failed);
            if (n < 0) return failed;
            at += std::size_t(n);
        }
        return Ending::Answered;
    }

    // Reads one reply: its head, then a body by its length, in chunks or up to the end.
    Ending receive(Reply& reply, bool& closes) {
        std::string data;
        char buffer[16384];
        Ending failed = Ending::Closed;
        std::size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            auto n = transfer(buffer, sizeof buffer, false, failed);
            if (n < 0) return failed;
            data.append(buffer, std::size_t(n));
        }
        std::string head = data.substr(0, headEnd);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
        data.erase(0, headEnd + 4);
        reply.status = head.size() > 9 ? std::atoi(head.c_str() + 9) : 0;
        closes = closes || head.find("\r\nconnection: close") != std::string::npos;
        auto lengthAt = head.find("\r\ncontent-length:");
        const bool chunked = head.find("\r\ntransfer-encoding: chunked") != std::string::npos;
        std::string body;
        if (chunked) {
            for (;;) {
                std::size_t lineEnd;
                while ((lineEnd = data.find("\r\n")) == std::string::npos) {
                    auto n = transfer(buffer, sizeof buffer, false, failed);
                    if (n < 0) return failed;
                    data.append(buffer, std::size_t(n));
                }
                auto size = std::strtoul(data.c_str(), nullptr, 16);
                while (data.size() < lineEnd + 2 + size + 2) {
                    auto n = transfer(buffer, sizeof buffer, false, failed);
                    if (n < 0) return failed;
                    data.append(buffer, std::size_t(n));
                }
                body.append(data, lineEnd + 2, size);
                data.erase(0, lineEnd + 2 + size + 2);
                if (size == 0) break;  // no trailers from the shop
            }
        } else if (lengthAt != std::string::npos) {
            auto length = std::strtoul(head.c_str() + lengthAt + 17, nullptr, 10);
            while (data.size() < length) {
                auto n = transfer(buffer, sizeof buffer, false, failed);
                if (n < 0) return failed;
                data.append(buffer, std::size_t(n));
            }
            body = data.substr(0, length);
        } else {
            closes = true;
            for (long n; (n = transfer(buffer, sizeof buffer, false, failed)) > 0;) data.append(buffer, std::size_t(n));
            body = data;
        }
        reply.body = nlohmann::json::parse(body, nullptr, false);
        if (reply.body.is_discarded()) reply.body = nullptr;
        auto code = reply.body.is_object() ? reply.body.find("Code") : reply.body.end();
        if (reply.body.is_object() && code != reply.body.end() && code->is_number_integer()) reply.code = code->get<int>();
        return Ending::Answered;
    }

    std::string from_;
    int port_;
    SSL_CTX* tls_;
    int timeoutSeconds_;
    int fd_ = -1;
    SSL* ssl_ = nullptr;
};

}  // namespace loopbackhttp
