#pragma once
// How pages and their pictures reach the web engine. The process-wide fetcher is the
// HTTP client; a test may install its own.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

#include "foundation/NSError.h"

struct WebResponse {
    long statusCode = 0;
    std::string url;          // the address that answered, after redirects
    std::string contentType;  // as the server sent it; may be empty
    std::string body;
};

// Completes once, on the main loop, with the reply or the transport error.
using WebFetchCompletion = std::function<void(WebResponse, std::shared_ptr<NSError>)>;
using WebFetcher = std::function<void(const std::string& url, double timeoutInterval, WebFetchCompletion)>;

// The fetcher every web view and picture load goes through.
const WebFetcher& webFetcher();
// Installs another fetcher; an empty one restores the HTTP client.
void setWebFetcher(WebFetcher fetcher);

VELMORA_PLATFORM_EXPORT_END
