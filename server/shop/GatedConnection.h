#pragma once
// One client connection of a listener, as the connection gate and its workers pass it
// around: the socket (non-blocking), its TLS session when the listener speaks HTTPS, the
// bytes read but not yet parsed, and the time by which the request must have arrived.
// ConnectionStream lets the HTTP library parse and answer one request on it.

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <string>

namespace testshop {

struct GatedConnection {
    using Clock = std::chrono::steady_clock;

    GatedConnection(int fd, SSL* ssl);
    ~GatedConnection();  // ends the TLS session and closes the socket
    GatedConnection(const GatedConnection&) = delete;
    GatedConnection& operator=(const GatedConnection&) = delete;

    // Reads what the socket holds now into `pending`; false once the client has closed or
    // failed. `wantsWrite` says a TLS handshake waits to send.
    bool readAvailable(std::size_t upTo, bool& wantsWrite);
    // The TLS handshake, as far as the bytes allow; false when it failed.
    bool continueHandshake(bool& wantsWrite);
    // The pending bytes hold a whole request head (the blank line after the headers).
    bool headComplete() const;
    // The pending bytes hold the head and, when its Content-Length is at most bodyBound,
    // the whole body too: all a worker will then read without waiting for the client.
    bool requestReady(std::size_t bodyBound) const;
    std::size_t pendingSize() const { return pending.size() - taken; }

    int fd;
    SSL* ssl;  // owned; null for plain HTTP
    bool handshakeDone;
    std::string pending;    // read from the client, not yet taken by the parser
    std::size_t taken = 0;  // how much of `pending` the parser has taken
    std::string remoteAddress, localAddress;
    int remotePort = 0, localPort = 0;
    Clock::time_point deadline;  // the whole request by then
};

class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(GatedConnection& connection, std::chrono::milliseconds writeTimeout)
        : connection_(connection), writeTimeout_(writeTimeout) {}

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return connection_.fd; }

private:
    // Waits for the socket until the request's deadline (reading) or the write time-out.
    bool waitFor(short events, bool reading) const;

    GatedConnection& connection_;
    std::chrono::milliseconds writeTimeout_;
};

}  // namespace testshop
