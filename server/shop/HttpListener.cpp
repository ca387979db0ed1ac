/*
 * Adapts an HTTP server to the shop: each request, of any method, becomes a ShopRequest (path,
 * query, Authorization header, and fields read from the query or the body), goes through the
 * router, and its reply is then optionally delayed and held on a gate before it is sent. Impl
 * holds what handler threads share with stop(): the stopped flag, its mutex and its condition
 * variable, which cut short both delays and gate waits. The constructor builds the server, with
 * TLS when a certificate is given, and installs its handlers; mount() adds file folders; start()
 * binds and runs the loop on a background thread; stop(), also run by the destructor, ends it.
 */
#include "HttpListener.h"

#include <httplib.h>
#include <openssl/err.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "GatedHttpServer.h"
#include "ShopRouter.h"
#include "ShopState.h"

namespace testshop {

namespace {

// httplib::Params is a multimap, so the pairs come out ordered by name, with each value of a
// repeated name kept.
std::vector<std::pair<std::string, std::string>> queryPairs(const std::string& text) {
    httplib::Params params;
    httplib::detail::parse_query_text(text, params);
    return {params.begin(), params.end()};
}

// The text after the first '?', or empty when the target has none.
std::string queryOf(const std::string& target) {
    auto mark = target.find('?');
    return mark == std::string::npos ? "" : target.substr(mark + 1);
}

// The fields of texts, or the body's problem when one of them is not UTF-8.
void readTextFields(const std::vector<std::pair<std::string, std::string>>& pairs, ShopRequest& request) {
    std::string problem;
    // On failure the fields stay as they were and the problem text is kept for the router to
    // answer.
    if (auto fields = RequestFields::fromTextPairs(pairs, &problem))
        request.fields = std::move(*fields);
    else
        request.bodyProblem = problem;
}

void readBody(const httplib::Request& http, ShopRequest& request) {
    auto type = http.get_header_value("Content-Type");
    // Text parts (no file name) become fields; parts with a file name go to files. Content types
    // match by prefix, so a "; charset=..." suffix still passes.
    if (http.is_multipart_form_data()) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (auto& [name, part] : http.files) {
            if (part.filename.empty())
                pairs.emplace_back(name, part.content);
            else
                request.files.push_back({name, part.filename, part.content_type, part.content});
        }
        readTextFields(pairs, request);
    } else if (type.rfind("application/x-www-form-urlencoded", 0) == 0) {
        readTextFields(queryPairs(http.body), request);
    } else if (type.rfind("application/json", 0) == 0 || type.rfind("text/json", 0) == 0) {
        std::string problem;
        auto fields = RequestFields::fromJsonBody(http.body, &problem);
        if (fields)
            request.fields = std::move(*fields);
        else
            request.bodyProblem = problem;
    } else if (!http.body.empty()) {
        // An empty body of any type is accepted; only a non-empty one of an unknown type is a
        // problem.
        request.bodyProblem = "unknown body type " + type;
    }
    // Checked after every body kind, so an over-long multipart, form or JSON body is refused
    // alike.
    if (request.fields.entries().size() > RequestFields::kMaxFields)
        request.bodyProblem = "the request has more than " + std::to_string(RequestFields::kMaxFields) + " fields";
}

struct TlsContextDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};

std::unique_ptr<SSL_CTX, TlsContextDeleter> tlsContext(const std::string& certificatePath,
                                                       const std::string& privateKeyPath) {
    std::unique_ptr<SSL_CTX, TlsContextDeleter> context(SSL_CTX_new(TLS_server_method()));
    // Any failing step (creating the context, the TLS 1.2 floor, the chain, the key, or the key
    // not matching the certificate) gives one error; ERR_clear_error drops OpenSSL's queued errors
    // so they do not surface in later calls on this thread.
    if (!context || SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_chain_file(context.get(), certificatePath.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context.get(), privateKeyPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context.get()) != 1) {
        ERR_clear_error();
        throw std::runtime_error("the HTTPS listener cannot use its certificate");
    }
    SSL_CTX_set_options(context.get(), SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    // Partial writes let SSL_write return after part of a buffer, and a moving write buffer lets a
    // retry pass the rest from a different address.
    SSL_CTX_set_mode(context.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return context;
}

}  // namespace

struct HttpListener::Impl {
    Listener kind;
    const ShopRouter& router;
    ShopState& state;
    std::unique_ptr<testgate::GatedHttpServer> server;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable stopping;
    // Guarded by mutex; set by stop() and read by every waiting handler.
    bool stopped = false;
    std::vector<std::string> mountedPrefixes;

    Impl(Listener kind, const ShopRouter& router, ShopState& state) : kind(kind), router(router), state(state) {}

    // A file missing under a mounted folder is a plain 404, which image loaders expect.
    bool isMissingFile(const std::string& path) const {
        // The prefix must be followed by "/", so "/images" itself or "/imagesX" still goes to the
        // router.
        for (auto& prefix : mountedPrefixes)
            if (path.rfind(prefix + "/", 0) == 0) return true;
        return false;
    }

    void handle(const httplib::Request& http, httplib::Response& response) {
        if (isMissingFile(http.path)) {
            response.status = 404;
            response.set_content(ShopReply::refusal(ShopCode::UnknownPath).body, "application/json; charset=utf-8");
            return;
        }
        ShopRequest request;
        request.listener = kind;
        request.method = http.method;
        request.functionPath = http.path;
        request.remoteAddress = http.remote_addr;
        request.authorization = http.get_header_value("Authorization");
        // The query is kept apart even for bodies; for GET and HEAD it is also where the fields
        // come from.
        request.query = queryPairs(queryOf(http.target));
        if (http.method == "GET" || http.method == "HEAD") {
            readTextFields(request.query, request);
            if (request.fields.entries().size() > RequestFields::kMaxFields)
                request.bodyProblem = "the request has more than " + std::to_string(RequestFields::kMaxFields) + " fields";
        } else {
            readBody(http, request);
        }
        auto reply = router.dispatch(request, state);
        if (reply.delayMs > 0) {
            std::unique_lock lock(mutex);
            // The predicate covers spurious wakes and a stop that came before the wait began, so a
            // stopping shop never sits out a whole delay.
            stopping.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [&] { return stopped; });
        }
        // A held answer goes when its gate opens, or when the shop stops.
        while (reply.gate && !reply.gate->waitOpen(std::chrono::milliseconds(20))) {
            std::lock_guard lock(mutex);
            if (stopped) break;
        }
        // Refusals are 200 too; their code travels inside the body.
        response.status = 200;
        response.set_content(reply.body, reply.contentType.c_str());
    }
};

HttpListener::HttpListener(Listener kind, const ShopRouter& router, ShopState& state,
                           const std::string& certificatePath, const std::string& privateKeyPath,
                           ListenerLimits limits)
    : impl_(std::make_unique<Impl>(kind, router, state)) {
    std::unique_ptr<SSL_CTX, TlsContextDeleter> tls;
    // Plain HTTP when no certificate path is given; the key path is then not read.
    if (!certificatePath.empty()) tls = tlsContext(certificatePath, privateKeyPath);
    // Builds the body sent on connections the gate refuses: status 503 reads as ServerBusy, any
    // other as BadRequest, with the gate's reason after the message.
    impl_->server = std::make_unique<testgate::GatedHttpServer>(limits, tls.get(), [](int status, const std::string& why) {
        // A refusal for want of room says so in its code as in its status.
        auto code = status == 503 ? ShopCode::ServerBusy : ShopCode::BadRequest;
        nlohmann::json envelope = {{"Code", static_cast<int>(code)},
                                   {"Data", ""},
                                   {"Message", std::string(refusalMessage(code)) + ": " + why}};
        return envelope.dump();
    });
    auto& server = *impl_->server;
    // The library's default shares the port with any other listener (SO_REUSEPORT), which
    // would split requests between two shops; a taken port must be an error instead.
    server.set_socket_options([](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The raw Impl pointer stays valid because the destructor's stop() joins the serving thread
    // before impl_ is destroyed.
    auto handler = [impl = impl_.get()](const httplib::Request& http, httplib::Response& response) {
        impl->handle(http, response);
    };
    // Every method and path goes to the one handler; telling paths apart is the router's job.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    // Faults the HTTP layer answers itself (a missing picture, a body over the limit) keep
    // their status but still carry an envelope.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // The status is left as the library set it; only the body is replaced with an envelope.
        auto code = response.status == 404 ? ShopCode::UnknownPath : ShopCode::BadRequest;
        nlohmann::json envelope = {{"Code", static_cast<int>(code)}, {"Data", ""}, {"Message", refusalMessage(code)}};
        response.set_content(envelope.dump(), "application/json; charset=utf-8");
    });
    // A thrown exception answers 200 with code 500, keeping the rule that failures live in the
    // body; the exception itself is dropped.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 200;
        nlohmann::json envelope = {{"Code", 500}, {"Data", ""}, {"Message", refusalMessage(ShopCode::ServerFault)}};
        response.set_content(envelope.dump(), "application/json; charset=utf-8");
    });
}

HttpListener::~HttpListener() { stop(); }

void HttpListener::mount(const std::string& prefix, const std::string& folder) {
    impl_->server->set_mount_point(prefix, folder);
    impl_->mountedPrefixes.push_back(prefix);
}

int HttpListener::start(const std::string& host, int port) {
    auto& server = *impl_->server;
    // bind_to_any_port answers the chosen port or -1, and a failed bind_to_port is mapped to -1,
    // so one check covers both.
    int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    server.widenBacklog();
    // Shared with the thread, it tells a loop that ended at once (a failed listen) from one that
    // has not yet begun.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    impl_->thread = std::thread([&server, ended] {
        server.listen_after_bind();
        *ended = true;
    });
    // stop() only reaches a loop that has begun; wait until it has (or has already ended).
    while (!server.is_running() && !*ended) std::this_thread::yield();
    if (*ended) throw std::runtime_error("the listener on " + host + " stopped at once");
    return bound;
}

void HttpListener::stop() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex before notifying, so a handler between its predicate check and its
        // wait cannot miss the stop.
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    // Only a started listener has a thread to stop and join; stopGate runs either way.
    if (impl_->thread.joinable()) {
        impl_->server->stop();
        impl_->thread.join();
    }
    impl_->server->stopGate();
}

}  // namespace testshop
