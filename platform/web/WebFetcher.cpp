#include "web/WebFetcher.h"

namespace {

WebFetcher& installed() {
    static WebFetcher fetcher;
    return fetcher;
}

void unavailable(const std::string& url, double, WebFetchCompletion completion) {
    completion({}, NSError::withDescription(NSURLErrorDomain, NSURLErrorCannotConnectToHost, "no HTTP client for " + url));
}

}  // namespace

const WebFetcher& webFetcher() {
    static const WebFetcher fallback = unavailable;
    return installed() ? installed() : fallback;
}

void setWebFetcher(WebFetcher fetcher) { installed() = std::move(fetcher); }
