#pragma once
// One HTTP exchange as the engine runs it: what to send, and what came back.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/NSError.h"

using HTTPHeaders = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart body: a plain field, or a file with its file name and type.
struct HTTPBodyPart {
    std::string name;
    std::string data;
    std::string fileName;  // empty for a plain field
    std::string mimeType;  // empty for a plain field
};

struct HTTPRequest {
    std::string method = "GET";
    std::string url;
    HTTPHeaders headers;
    std::string body;                 // ignored when parts are given
    std::vector<HTTPBodyPart> parts;  // a multipart/form-data body when not empty
    bool multipart = false;
    double timeoutInterval = 60;
    std::string caFile;               // empty: the system store
    std::size_t maximumResponseLength = 16u << 20;
    // Sends the cookies kept for the address and keeps those the reply sets
    // (NSHTTPCookieStorage).
    bool handlesCookies = false;
};

struct HTTPResponse {
    long statusCode = 0;  // 0 when no reply arrived
    std::string url;      // the URL that answered
    HTTPHeaders headers;
    std::string body;
};

// Completes with the reply, or with the transport error when none could be had.
using HTTPCompletion = std::function<void(HTTPResponse, std::shared_ptr<NSError>)>;

VELMORA_PLATFORM_EXPORT_END
