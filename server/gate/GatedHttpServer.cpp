#include "GatedHttpServer.h"

#include <sys/socket.h>

#include <string_view>

#include "RequestHead.h"

namespace testgate {

namespace {

// Runs the accept loop's hand-over where it is made, instead of on a pool thread.
class InlineQueue : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override {}
};

}  // namespace

GatedHttpServer::GatedHttpServer(GateLimits limits, SSL_CTX* tls, ConnectionGate::RefusalBody refusal) {
    set_payload_max_length(limits.maxBodyBytes);
    gate_ = std::make_unique<ConnectionGate>(
        std::move(limits), tls, [this](GatedConnection& connection) { return answerOne(connection); },
        std::move(refusal));
    new_task_queue = [] { return new InlineQueue; };
}

GatedHttpServer::~GatedHttpServer() { gate_->stop(); }

void GatedHttpServer::widenBacklog() {
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool GatedHttpServer::process_and_close_socket(socket_t socket) {
    gate_->admit(socket);
    return true;
}

bool GatedHttpServer::answerOne(GatedConnection& connection) {
    // Where the request the gate waited for ends among the bytes in memory (a spooled body
    // is the gate's to check).
    auto head = RequestHead::inspect(std::string_view(connection.pending).substr(connection.taken));
    const std::size_t end = connection.taken + head.length + head.contentLength.value_or(0);
    ConnectionStream stream(connection, gate_->limits().writeTimeout);
    bool closed = false;
    bool answered = process_request(stream, false, closed, nullptr);
    // The library gives up on a body it cannot take apart (a form whose parts do not parse)
    // and answers at once: the rest of that body is no request of its own.
    if (!connection.spool && connection.taken < end) return false;
    return answered && !closed;
}

}  // namespace testgate
