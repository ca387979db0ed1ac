#pragma once
// One client connection of a listener, as the connection gate and its workers pass it
// around: the socket (non-blocking), its TLS session when the listener speaks HTTPS, the
// bytes read but not yet parsed (a large body spooled to a file), and the time by which the
// request must have arrived. ConnectionStream lets the HTTP library parse and answer one
// request on it.

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <memory>
#include <string>

#include "BodySpool.h"

namespace testgate {

struct GatedConnection {
    using Clock = std::chrono::steady_clock;

    GatedConnection(int fd, SSL* ssl);
    ~GatedConnection();  // ends the TLS session and closes the socket
    GatedConnection(const GatedConnection&) = delete;
    GatedConnection& operator=(const GatedConnection&) = delete;

    // Reads what the socket holds now into `pending`, up to `upTo` unread bytes; false once
    // the client has closed or failed. `wantsWrite` says a TLS handshake waits to send.
    bool readAvailable(std::size_t upTo, bool& wantsWrite);
    // Reads what the socket holds now, up to `upTo` bytes, into the spool; false once the
    // client has closed or failed or the spool cannot be written.
    bool spoolAvailable(std::size_t upTo, bool& wantsWrite);
    // The TLS handshake, as far as the bytes allow; false when it failed.
    bool continueHandshake(bool& wantsWrite);
    // Bytes of a request or of a TLS handshake wait on the socket, not yet read.
    bool bytesArrived() const;
    std::size_t pendingSize() const { return pending.size() - taken; }
    // A read of the request at hand failed, or its spooled body was not read to its end:
    // what is left is no request of its own, so the connection ends with the reply.
    bool requestUnfinished() const { return readFailed || (spool && spool->unread() > 0); }
    // Sends what the gate answers itself, without waiting; false when it did not all go.
    bool sendNow(const std::string& bytes);
    // Tells the client that nothing more comes (over TLS, a close_notify first); it may go on
    // sending.
    void endWrites();
    // Reads what the socket holds now and throws it away, at most `budget` bytes, which it
    // lessens; false once the client has closed or failed, or the budget is spent.
    bool dropAvailable(std::size_t& budget);

    int fd;
    SSL* ssl;  // owned; null for plain HTTP
    bool handshakeDone;
    std::string pending;    // read from the client, not yet taken by the parser
    std::size_t taken = 0;  // how much of `pending` the parser has taken
    std::unique_ptr<BodySpool> spool;  // the rest of a large body, after `pending`, until read whole
    std::string remoteAddress, localAddress;
    std::string share;  // whose share of the gate's room the client counts against
    int remotePort = 0, localPort = 0;
    bool counted = false;        // the gate has counted it among its connections
    bool heard = false;          // sent a byte since it was admitted
    bool continueSent = false;   // the gate answered "100 Continue" for the request at hand
    bool readFailed = false;     // a read of the request at hand ran out of time or failed
    bool writesEnded = false;    // endWrites() has run
    Clock::time_point waitingSince;  // admitted or given back
    Clock::time_point deadline;      // the whole request by then

private:
    // One read from the socket or the TLS session: bytes, 0 when nothing is there now, -1
    // once the client has closed or failed.
    long receive(char* into, std::size_t size, bool& wantsWrite);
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

}  // namespace testgate
