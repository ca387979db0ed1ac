// Any bytes as what a client sends on a connection: the gate's head reader and the HTTP
// library's own server code must agree, request after request, on where each head ends,
// how long its body is and whether it is chunked. Where the gate passes a request on, the
// library, given exactly the head and body the gate waited for, reads all of it, nothing
// more, and no other body (save a form whose parts do not parse, which it gives up on with a
// 400, and after which the server closes the connection); where the gate waits for more of a
// head, so does the library. A head the gate refuses is answered by the gate alone.

#include <httplib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "RequestHead.h"

namespace {

// The upload bound, the gate's and the library's alike (the gate refuses a longer body).
constexpr std::size_t kBodyBound = 64 * 1024;

// What a connection has delivered so far; a read past it is one the library would wait on.
class DeliveredBytes : public httplib::Stream {
public:
    explicit DeliveredBytes(std::string_view bytes) : bytes_(bytes) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* into, size_t size) override {
        if (taken_ == bytes_.size()) {
            waited_ = true;
            return -1;  // as the gate's stream answers once the request's time is up
        }
        auto count = std::min(size, bytes_.size() - taken_);
        std::memcpy(into, bytes_.data() + taken_, count);
        taken_ += count;
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* bytes, size_t size) override {
        written_.append(bytes, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.2";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 8080;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::size_t taken() const { return taken_; }
    bool waited() const { return waited_; }
    // The status of the answer, after any "100 Continue".
    int status() const {
        std::string_view answer = written_;
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        if (answer.substr(0, kContinue.size()) == kContinue) answer.remove_prefix(kContinue.size());
        return answer.size() > 12 ? std::atoi(std::string(answer.substr(9, 3)).c_str()) : 0;
    }

private:
    std::string_view bytes_;
    std::string written_;
    std::size_t taken_ = 0;
    bool waited_ = false;
};

// How the library read one request from the bytes.
struct LibraryReading {
    bool headRead = false;   // it parsed the head and went on to the request
    std::size_t headEnd = 0;
    std::size_t taken = 0;   // all it read
    bool waited = false;     // it wanted bytes past those given
    bool multipart = false;  // a form in parts, which the library reads as it comes
    int status = 0;
    bool handled = false;    // a handler ran, with `body` (a form's parts are not in it)
    std::string body;
};

// The library's server with the handlers the shop's listeners register, answering one
// request on a stream as the gate's workers have it do.
class LibraryServer : public httplib::Server {
public:
    LibraryServer() {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            reading_.handled = true;
            reading_.body = request.body;
            response.set_content("{}", "application/json");
        };
        Get(".*", handler);
        Post(".*", handler);
        Put(".*", handler);
        Delete(".*", handler);
        Patch(".*", handler);
        set_payload_max_length(kBodyBound);
    }

    LibraryReading read(std::string_view bytes) {
        reading_ = {};
        DeliveredBytes stream(bytes);
        bool closed = false;
        process_request(stream, false, closed, [&](httplib::Request& request) {
            reading_.headRead = true;
            reading_.headEnd = stream.taken();
            reading_.multipart = request.is_multipart_form_data();
        });
        reading_.taken = stream.taken();
        reading_.waited = stream.waited();
        reading_.status = stream.status();
        return reading_;
    }

private:
    LibraryReading reading_;
};

void disagree(const char* what, std::string_view bytes) {
    std::fprintf(stderr, "request_head: %s\n  at: %.*s\n", what, static_cast<int>(std::min<std::size_t>(bytes.size(), 300)),
                 bytes.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LibraryServer library;
    std::string_view sent(reinterpret_cast<const char*>(data), size);
    // Pipelined requests, each taken where the one before ended, as the gate does.
    for (int request = 0; request < 8 && !sent.empty(); ++request) {
        auto head = testgate::RequestHead::inspect(sent);
        if (head.refusal) return 0;
        if (head.length == 0) {
            auto reading = library.read(sent);
            if (reading.headRead || !reading.waited) disagree("the gate waits for more of a head the library has whole", sent);
            return 0;
        }
        const std::size_t body = head.contentLength.value_or(0);
        if (body > kBodyBound) return 0;  // refused for its size
        // What the gate hands a worker: the head and the whole body, made up where not sent.
        std::string handed(sent.substr(0, head.length + body));
        handed.resize(head.length + body, 'b');
        auto reading = library.read(handed);
        // (A head it answers itself, such as one asking for a range it cannot serve, is read
        // to its end all the same.)
        if (reading.headRead && reading.headEnd != head.length) disagree("the head ends elsewhere for the library", handed);
        if (reading.waited) disagree("the library waits for bytes the gate did not wait for", handed);
        if (reading.taken != handed.size()) {
            // It gives up on a form it cannot take apart and answers 400 at once; the server
            // then closes the connection rather than read the rest as a request.
            if (reading.multipart && reading.status == 400 && reading.taken < handed.size()) return 0;
            disagree("the library leaves bytes of the body for the next request", handed);
        }
        // A chunked reading of the same bytes would give another body.
        if (reading.handled && !reading.multipart && reading.body != std::string_view(handed).substr(head.length))
            disagree("the library reads another body than the gate passed", handed);
        if (handed.size() > sent.size()) return 0;
        sent.remove_prefix(handed.size());
    }
    return 0;
}
