/*
 * Chooses the fetcher that all web loads use: an installed one when it is non-empty, otherwise a
 * function that sends the request through the shared HTTP engine and converts the response into a
 * WebResponse.
 */
#include "web/WebFetcher.h"

#include <strings.h>

#include "net/HTTPClient.h"
#include "net/HTTPEngine.h"

namespace {

WebFetcher& installedWebFetcher() {
    static WebFetcher fetcher;
    return fetcher;
}

void throughHTTPClient(const std::string& url, double timeoutInterval, WebFetchCompletion completion) {
    HTTPRequest request;
    request.url = url;
    request.timeoutInterval = timeoutInterval;
    request.caFile = HTTPClient::defaultCAFile();
    request.handlesCookies = true;  // pages keep their cookies, as in a browser
    // Transport errors go to the completion alone. Any HTTP status, 404 included, arrives as a
    // normal reply.
    HTTPEngine::shared().start(std::move(request), [completion = std::move(completion)](HTTPResponse response,
                                                                                       std::shared_ptr<NSError> error) {
        if (error) {
            completion({}, std::move(error));
            return;
        }
        WebResponse reply{response.statusCode, std::move(response.url), {}, std::move(response.body)};
        // Header names are matched without regard to case, and when several Content-Type headers
        // arrive, the last one wins.
        for (const auto& [name, value] : response.headers)
            if (strcasecmp(name.c_str(), "Content-Type") == 0) reply.contentType = value;
        completion(std::move(reply), nullptr);
    });
}

}  // namespace

const WebFetcher& webFetcher() {
    static const WebFetcher client = throughHTTPClient;
    return installedWebFetcher() ? installedWebFetcher() : client;
}

void setWebFetcher(WebFetcher fetcher) { installedWebFetcher() = std::move(fetcher); }
