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

// The request a worker answers now, so that its reply's head can say whether the
// connection ends with it.
struct Answering {
    GatedConnection* connection;
    bool spooled;     // its body waited in a spool
    std::size_t end;  // where it ends among the bytes in memory, when not spooled
};
thread_local const Answering* answering = nullptr;

// A read that failed, or bytes of the request left unread, are no request of their own:
// the connection ends with the reply. A spooled body read whole has let its spool go.
bool endsWithReply(const Answering& request) {
    const auto& connection = *request.connection;
    return connection.requestUnfinished() || (!request.spooled && connection.taken < request.end);
}

}  // namespace

GatedHttpServer::GatedHttpServer(GateLimits limits, SSL_CTX* tls, ConnectionGate::RefusalBody refusal) {
    set_payload_max_length(limits.maxBodyBytes);
    gate_ = std::make_unique<ConnectionGate>(
        std::move(limits), tls, [this](GatedConnection& connection) { return answerOne(connection); },
        std::move(refusal));
    new_task_queue = [] { return new InlineQueue; };
    // Runs as the reply's head is made: a client told to keep the connection would send its
    // next request into one that is closing.
    set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // The library ends an HTTP/1.0 connection unless asked in just these words.
        bool oneZero = request.version == "HTTP/1.0" && request.get_header_value("Connection") != "Keep-Alive";
        if (!oneZero && (!answering || !endsWithReply(*answering))) return;
        response.headers.erase("Keep-Alive");
        response.headers.erase("Connection");
        response.set_header("Connection", "close");
    });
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
    const Answering request{&connection, connection.spool != nullptr,
                            connection.taken + head.length + head.contentLength.value_or(0)};
    ConnectionStream stream(connection, gate_->limits().writeTimeout);
    bool closed = false;
    answering = &request;
    struct Done {
        ~Done() { answering = nullptr; }
    } done;
    bool answered = process_request(stream, false, closed, nullptr);
    // The library gives up on a body it cannot take apart (a form whose parts do not parse)
    // and answers at once: the rest of that body is no request of its own.
    return answered && !closed && !endsWithReply(request);
}

}  // namespace testgate
