#pragma once
// An HTTP server behind a connection gate: the HTTP library accepts connections and parses
// and answers requests, while the gate holds each connection until its next request has
// arrived whole, so that waiting for a client's bytes takes no worker.

#include <httplib.h>
#include <openssl/ssl.h>

#include <memory>

#include "ConnectionGate.h"

namespace testgate {

class GatedHttpServer : public httplib::Server {
public:
    // Over HTTPS when a TLS context is given (the server takes a reference to it).
    GatedHttpServer(GateLimits limits, SSL_CTX* tls, ConnectionGate::RefusalBody refusal);
    ~GatedHttpServer() override;

    // After binding: a longer queue of connections the kernel completes before the accept
    // loop takes them, so a burst of clients on a loaded machine is not turned back to
    // retry a second later.
    void widenBacklog();
    // Closes every connection and ends the gate's threads (after the accept loop has ended).
    void stopGate() { gate_->stop(); }
    std::size_t connections() const { return gate_->connections(); }

private:
    // Called on the accepting thread (see InlineQueue): the socket goes to the gate at once.
    bool process_and_close_socket(socket_t socket) override;
    // One request on the connection; true when it stays open for the next.
    bool answerOne(GatedConnection& connection);

    std::unique_ptr<ConnectionGate> gate_;
};

}  // namespace testgate
