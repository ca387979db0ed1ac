/*
 * Turns a client's settings and parameters into an HTTPRequest, hands it to the shared HTTPEngine,
 * and judges the reply when the engine answers. GET carries parameters in the URL's query string,
 * form POST carries them in the body, JSON POST encodes them as JSON, and multipart POST makes one
 * form field per parameter. Every encoding first flattens the parameters into sorted (field,
 * value) pairs. The engine's reply becomes an NSError when it has a status outside 200–299 or a
 * body that is not JSON, and exactly one of the blocks is then called. The process-wide default CA
 * file sits in static storage behind a mutex, and each new client copies it when its member
 * initializer runs.
 */
#include "net/HTTPClient.h"

#include <algorithm>
#include <mutex>

#include "foundation/RunLoop.h"
#include "net/HTTPEngine.h"
#include "net/JSONBody.h"

namespace {

// Guards the default CA file, which setDefaultCAFile writes and every HTTPClient constructor
// reads.
std::mutex& defaultsMutex() {
    static std::mutex m;
    return m;
}
std::string& defaultCAFileStorage() {
    static std::string path;
    return path;
}

// Every byte but letters, digits and -._~ as %XX. Written out rather than asked of curl:
// requests are made at launch, before curl has been loaded.
std::string percentEscape(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    // Iterating as unsigned char keeps bytes above 127 from turning into negative table indices.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            // The high nibble is the first digit and the low nibble the second: a space (0x20)
            // becomes "%20", and a byte 0xC3 becomes "%C3".
            result += kDigits[c >> 4];
            result += kDigits[c & 15];
        }
    }
    return result;
}

// Flattens a parameter value into (field, text) pairs the way form encoders do.
void flatten(const std::string& field, const Value& value, std::vector<std::pair<std::string, Value>>& out) {
    // Keys are sorted at every level, so the output does not depend on dictionary order. For
    // example, {"b":[3,4],"a":{"y":1,"x":2}} gives a[x]=2, a[y]=1, b[]=3, b[]=4. Absent values are
    // dropped, and an empty dictionary or array adds nothing.
    if (value.isDictionary()) {
        auto keys = value.keys();
        std::sort(keys.begin(), keys.end());
        for (auto& key : keys) flatten(field.empty() ? key : field + "[" + key + "]", value[key], out);
    } else if (value.isArray()) {
        for (auto& element : value.elements()) flatten(field + "[]", element, out);
    } else if (!value.isAbsent()) {
        out.emplace_back(field, value);
    }
}

std::vector<std::pair<std::string, Value>> flattened(const Value& parameters) {
    std::vector<std::pair<std::string, Value>> pairs;
    // Parameters that are not a dictionary, such as an array or a scalar, yield no pairs at all,
    // so they are sent as nothing.
    if (parameters.isDictionary()) flatten("", parameters, pairs);
    return pairs;
}

std::string httpReason(long status) {
    switch (status) {
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 408: return "request timed out";
        case 413: return "request too large";
        case 500: return "internal server error";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        // A status without a listed reason is shown by number, for example 418 becomes "status
        // 418".
        default: return "status " + std::to_string(status);
    }
}

Value errorInfo(const std::string& description, const HTTPResponse& response, const std::string& url) {
    // The reply's effective URL, which follows redirects, is preferred over the requested one. A
    // failure that has no reply reports status 0 from the empty HTTPResponse.
    return Value::dictionary({{NSLocalizedDescriptionKey, Value(description)},
                              {NSURLErrorFailingURLStringErrorKey, Value(response.url.empty() ? url : response.url)},
                              {"StatusCode", Value(response.statusCode)}});
}

}  // namespace

void HTTPClient::setDefaultCAFile(std::string path) {
    std::lock_guard lock(defaultsMutex());
    defaultCAFileStorage() = std::move(path);
}

std::string HTTPClient::defaultCAFile() {
    std::lock_guard lock(defaultsMutex());
    return defaultCAFileStorage();
}

std::string HTTPClient::queryString(const Value& parameters) {
    std::string query;
    for (auto& [field, value] : flattened(parameters)) {
        if (!query.empty()) query += '&';
        query += percentEscape(field);
        // A null value gives the bare key with no "=": {"k": null} becomes "k".
        if (!value.isNull()) {
            query += '=';
            query += percentEscape(value.description());
        }
    }
    return query;
}

void HTTPClient::setValueForHTTPHeaderField(const std::string& value, const std::string& field) {
    // Every earlier entry whose name matches exactly is removed, so a field appears at most once.
    // An empty value therefore only deletes.
    std::erase_if(headers_, [&](const auto& header) { return header.first == field; });
    if (!value.empty()) headers_.emplace_back(field, value);
}

HTTPRequest HTTPClient::makeRequest(const std::string& method, const std::string& url) const {
    HTTPRequest request;
    request.method = method;
    request.url = url;
    request.timeoutInterval = timeoutInterval_;
    request.caFile = caFile_;
    request.maximumResponseLength = maximumResponseLength_;
    request.headers.emplace_back("Accept", "application/json");
    // Client headers come after the built-in Accept, so a client "Accept" header is sent in
    // addition to it rather than replacing it.
    request.headers.insert(request.headers.end(), headers_.begin(), headers_.end());
    return request;
}

void HTTPClient::GET(const std::string& url, const Value& parameters, HTTPSuccessBlock success,
                     HTTPFailureBlock failure) {
    HTTPRequest request = makeRequest("GET", url);
    std::string query = queryString(parameters);
    if (!query.empty()) request.url += (url.find('?') == std::string::npos ? "?" : "&") + query;
    send(std::move(request), std::move(success), std::move(failure));
}

void HTTPClient::POST(const std::string& url, const Value& parameters, HTTPSuccessBlock success,
                      HTTPFailureBlock failure) {
    HTTPRequest request = makeRequest("POST", url);
    if (serializer_ == HTTPRequestSerializer::JSON) {
        request.headers.emplace_back("Content-Type", "application/json");
        // Absent parameters still send the JSON content type, but with an empty body.
        if (!parameters.isAbsent()) {
            std::string problem;
            auto body = encodeJSONBody(parameters, problem);
            if (!body) {
                // Nothing is sent; the caller hears why on the main queue, like any failure.
                auto error = NSError::errorWithDomain(NSCocoaErrorDomain, NSPropertyListWriteInvalidError,
                                                      errorInfo("The parameters cannot be sent as JSON: " + problem,
                                                                HTTPResponse{}, url));
                // The failure is posted rather than called here, so the caller never hears back
                // before POST has returned.
                RunLoop::main().dispatchAsync([failure = std::move(failure), error] {
                    if (failure) failure(HTTPResponse{}, error);
                });
                return;
            }
            request.body = std::move(*body);
        }
    } else {
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        request.body = queryString(parameters);
    }
    send(std::move(request), std::move(success), std::move(failure));
}

void HTTPClient::POST(const std::string& url, const Value& parameters,
                      const std::function<void(MultipartFormData&)>& constructingBody, HTTPSuccessBlock success,
                      HTTPFailureBlock failure) {
    HTTPRequest request = makeRequest("POST", url);
    MultipartFormData form;
    for (auto& [field, value] : flattened(parameters))
        form.appendPartWithFormData(value.isNull() ? std::string() : value.description(), field);
    if (constructingBody) constructingBody(form);
    request.multipart = true;
    request.parts = form.parts();
    send(std::move(request), std::move(success), std::move(failure));
}

void HTTPClient::send(HTTPRequest request, HTTPSuccessBlock success, HTTPFailureBlock failure) const {
    // The URL is copied before the request is moved to the engine, because the error info built
    // later needs it.
    std::string url = request.url;
    HTTPEngine::shared().start(std::move(request), [url, success = std::move(success), failure = std::move(failure)](
                                                       HTTPResponse response, std::shared_ptr<NSError> error) {
        // A transport error from the engine takes precedence. Otherwise a status such as 404
        // becomes "Request failed: not found (404)".
        if (!error && (response.statusCode < 200 || response.statusCode > 299)) {
            error = NSError::errorWithDomain(
                NSURLErrorDomain, NSURLErrorBadServerResponse,
                errorInfo("Request failed: " + httpReason(response.statusCode) + " (" +
                              std::to_string(response.statusCode) + ")",
                          response, url));
        }
        Value object;
        // The body is decoded only when the status was acceptable. A 2xx reply that fails to
        // decode still reaches failure, together with its response.
        if (!error) {
            std::string problem;
            if (auto decoded = decodeJSONBody(response.body, problem))
                object = std::move(*decoded);
            else
                error = NSError::errorWithDomain(NSCocoaErrorDomain, NSPropertyListReadCorruptError,
                                                 errorInfo("The reply is not JSON: " + problem, response, url));
        }
        if (error) {
            if (failure) failure(response, error);
        } else if (success) {
            success(response, object);
        }
    });
}
