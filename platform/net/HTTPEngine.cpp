#include "net/HTTPEngine.h"

#include <sys/select.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "foundation/RunLoop.h"
#include "net/CurlLibrary.h"
#include "net/NSHTTPCookieStorage.h"

namespace {

// How long the loop sleeps at most while curl works on a transfer without a socket to watch.
constexpr double kBusyWait = 0.01;

struct Transfer {
    HTTPRequest request;
    HTTPCompletion completion;
    HTTPResponse response;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    ~Transfer() {
        if (headerList) curl_slist_free_all(headerList);
        if (mime) curl_mime_free(mime);
    }
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->response.body.size() + n > t->request.maximumResponseLength) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->response.body.append(data, n);
    return n;
}

size_t writeHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    // A new status line (after a redirect or a 100 Continue) starts a new header set.
    if (line.rfind("HTTP/", 0) == 0) t->response.headers.clear();
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t\r\n") + 1);
            return s;
        };
        t->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return size * count;
}

// The platform's code and text for a transport failure.
std::shared_ptr<NSError> transportError(CURLcode code, const Transfer& t) {
    long urlCode = NSURLErrorUnknown;
    std::string text;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            urlCode = NSURLErrorTimedOut;
            text = "The request timed out.";
            break;
        case CURLE_COULDNT_CONNECT:
            urlCode = NSURLErrorCannotConnectToHost;
            text = "Could not connect to the server.";
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            urlCode = NSURLErrorCannotFindHost;
            text = "A server with the specified hostname could not be found.";
            break;
        case CURLE_URL_MALFORMAT:
            urlCode = NSURLErrorBadURL;
            text = "The URL is not valid.";
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
            urlCode = NSURLErrorUnsupportedURL;
            text = "The URL is not supported.";
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
            urlCode = NSURLErrorServerCertificateUntrusted;
            text = "The certificate for this server is invalid.";
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            urlCode = NSURLErrorSecureConnectionFailed;
            text = "A TLS error caused the secure connection to fail.";
            break;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            urlCode = NSURLErrorNetworkConnectionLost;
            text = "The network connection was lost.";
            break;
        case CURLE_FILESIZE_EXCEEDED:
            urlCode = NSURLErrorDataLengthExceedsMaximum;
            text = "The reply is larger than the limit of " + std::to_string(t.request.maximumResponseLength) + " bytes.";
            break;
        default:
            text = std::string("The request failed: ") + curl_easy_strerror(code) + ".";
            break;
    }
    if (code == CURLE_WRITE_ERROR && t.tooLarge) {
        urlCode = NSURLErrorDataLengthExceedsMaximum;
        text = "The reply is larger than the limit of " + std::to_string(t.request.maximumResponseLength) + " bytes.";
    }
    auto info = Value::mutableDictionary({{NSLocalizedDescriptionKey, Value(text)},
                                          {NSURLErrorFailingURLStringErrorKey, Value(t.request.url)}});
    if (t.errorBuffer[0]) info.set("NSDebugDescription", Value(std::string(t.errorBuffer)));
    return NSError::errorWithDomain(NSURLErrorDomain, urlCode, info.copy());
}

}  // namespace

struct HTTPEngine::State {
    CURLM* multi = nullptr;  // made once curl is loaded
    int waiterId = 0;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    // Started before curl was loaded: handed to curl on the first turn after the load.
    std::vector<std::unique_ptr<Transfer>> waiting;
    std::function<void(std::size_t)> activityObserver;
    std::vector<std::function<void()>> ready;  // completions of finished transfers

    // The loop sleeps while curl loads; its end wakes the loop, so that what waits for it goes out.
    State() {
        CurlLibrary::startLoading([] { RunLoop::main().wakeUp(); });
    }

    std::size_t activeCount() const { return transfers.size() + waiting.size(); }

    void activityChanged() {
        if (activityObserver) activityObserver(activeCount());
    }

    // Before the run loop's wait: hands waiting transfers to curl, lets it work, and adds
    // its sockets to the descriptors the loop waits on, its own time-out bounding the wait.
    // Until curl is loaded there is nothing to watch: the loader wakes the loop when it is.
    void prepareWait(std::vector<pollfd>& fds, double& maxWait) {
        if (!multi && !curlReady()) {
            if (!ready.empty()) maxWait = 0;  // a failed load: answered at once
            return;
        }
        for (auto& t : waiting) begin(std::move(t));
        waiting.clear();
        releaseWaiterWhenIdle();
        int running = 0;
        curl_multi_perform(multi, &running);
        // A finished transfer is answered at once: no sleeping before its completion ran.
        if (collectDone() || !ready.empty()) {
            maxWait = 0;
            return;
        }
        if (transfers.empty()) return;
        long curlTimeout = -1;
        curl_multi_timeout(multi, &curlTimeout);
        if (curlTimeout >= 0) maxWait = std::min(maxWait, curlTimeout / 1000.0);
        fd_set read, write, error;
        FD_ZERO(&read);
        FD_ZERO(&write);
        FD_ZERO(&error);
        int highest = -1;
        curl_multi_fdset(multi, &read, &write, &error, &highest);
        // Busy with something it has no socket for yet: looked at again shortly.
        if (highest < 0) maxWait = std::min(maxWait, kBusyWait);
        for (int fd = 0; fd <= highest; ++fd) {
            short events = short((FD_ISSET(fd, &read) ? POLLIN : 0) | (FD_ISSET(fd, &write) ? POLLOUT : 0) |
                                 (FD_ISSET(fd, &error) ? POLLPRI : 0));
            if (events) fds.push_back({fd, events, 0});
        }
    }

    // After the wait: lets curl take what arrived and hands over what finished.
    void dispatchWait() {
        if (multi && !transfers.empty()) {
            int running = 0;
            curl_multi_perform(multi, &running);
            collectDone();
        }
        deliverReady();
    }

    // Runs the completions of finished transfers. This happens on the main loop's turn
    // (after its wait), once curl is done with its work for the turn.
    void deliverReady() {
        std::vector<std::function<void()>> now;
        now.swap(ready);
        for (auto& completion : now) completion();
    }

    // Hands over every finished transfer; answers whether there was one.
    bool collectDone() {
        bool finished = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            finish(msg->easy_handle, msg->data.result);
            finished = true;
        }
        return finished;
    }

    // Whether curl is loaded and its multi handle made. A failed load fails every
    // transfer that waits for it.
    bool curlReady() {
        if (!CurlLibrary::waitUntilLoaded(0)) return false;
        CURLM* made = CurlLibrary::functions() ? curl_multi_init() : nullptr;
        if (!made) {
            auto error = loadError();
            auto failed = std::move(waiting);
            waiting.clear();
            for (auto& t : failed) complete(std::shared_ptr<Transfer>(std::move(t)), error);
            return false;
        }
        multi = made;
        return true;
    }

    std::shared_ptr<NSError> loadError() const {
        std::string why = CurlLibrary::failure();
        return NSError::withDescription(NSURLErrorDomain, NSURLErrorUnknown,
                                        "The network library could not be loaded: " +
                                            (why.empty() ? std::string("it could not be set up") : why));
    }

    void finish(CURL* easy, CURLcode code) {
        auto found = transfers.find(easy);
        if (found == transfers.end()) return;
        std::shared_ptr<Transfer> t(std::move(found->second));
        transfers.erase(found);
        curl_multi_remove_handle(multi, easy);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t->response.statusCode);
        char* effective = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            t->response.url = effective;
        curl_easy_cleanup(easy);
        complete(t, code == CURLE_OK ? nullptr : transportError(code, *t));
    }

    // Queues the completion for the loop's turn, and lets the loop stop waiting on curl
    // once nothing is left.
    void complete(const std::shared_ptr<Transfer>& t, std::shared_ptr<NSError> error) {
        releaseWaiterWhenIdle();
        activityChanged();
        ready.push_back([t, error] {
            if (t->completion) t->completion(std::move(t->response), error);
        });
    }

    void releaseWaiterWhenIdle() {
        if (activeCount() == 0 && waiterId) {
            RunLoop::main().removeDescriptorSource(waiterId);
            waiterId = 0;
        }
    }

    // Nothing is handed to curl here: that happens on the loop's turn, when curl is
    // loaded, so a request made at launch never waits for the load.
    void start(HTTPRequest request, HTTPCompletion completion) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->completion = std::move(completion);
        waiting.push_back(std::move(t));
        if (!waiterId)
            waiterId = RunLoop::main().addDescriptorSource(
                {[this](std::vector<pollfd>& fds, double& maxWait) { prepareWait(fds, maxWait); },
                 [this](const pollfd*, std::size_t) { dispatchWait(); }});
        activityChanged();
    }

    void begin(std::unique_ptr<Transfer> t) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            std::fprintf(stderr, "HTTP: could not start a transfer: no handle\n");
            std::shared_ptr<Transfer> failed(std::move(t));
            complete(failed, transportError(CURLE_FAILED_INIT, *failed));
            return;
        }
        const HTTPRequest& r = t->request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Network time-outs count real time, whatever clock the run loop shows.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0.001, r.timeoutInterval) * 1000.0));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maximumResponseLength));
        // Certificates are always checked: against the system store, or the CA file given.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!r.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, r.caFile.c_str());
        if (r.handlesCookies) {
            curl_easy_setopt(easy, CURLOPT_SHARE, NSHTTPCookieStorage::sharedHTTPCookieStorage().curlShare());
            curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        }

        for (auto& [name, value] : r.headers)
            t->headerList = curl_slist_append(t->headerList, (name + ": " + value).c_str());
        // No "Expect: 100-continue" round trip before a body.
        t->headerList = curl_slist_append(t->headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);

        if (r.multipart) {
            t->mime = curl_mime_init(easy);
            for (auto& part : r.parts) {
                curl_mimepart* p = curl_mime_addpart(t->mime);
                curl_mime_name(p, part.name.c_str());
                curl_mime_data(p, part.data.data(), part.data.size());
                if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
                if (!part.mimeType.empty()) curl_mime_type(p, part.mimeType.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, t->mime);
        } else if (r.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        } else if (r.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            if (!r.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            }
        }

        transfers.emplace(easy, std::move(t));
        CURLMcode added = curl_multi_add_handle(multi, easy);
        if (added != CURLM_OK) {
            std::fprintf(stderr, "HTTP: could not start a transfer: %s\n", curl_multi_strerror(added));
            finish(easy, CURLE_FAILED_INIT);
        }
    }
};

HTTPEngine::HTTPEngine() : state_(std::make_unique<State>()) {}

HTTPEngine& HTTPEngine::shared() {
    static HTTPEngine* engine = new HTTPEngine();  // lives until the process ends
    return *engine;
}

void HTTPEngine::start(HTTPRequest request, HTTPCompletion completion) {
    state_->start(std::move(request), std::move(completion));
}

std::size_t HTTPEngine::activeCount() const { return state_->activeCount(); }

void HTTPEngine::setActivityObserver(std::function<void(std::size_t)> observer) {
    state_->activityObserver = std::move(observer);
}
