#pragma once
// The HTTP client the app talks to its server with: GET with a query string, form and
// JSON posts and multipart uploads, each with its own time-out, the reply decoded from
// JSON into a Value. Success and failure blocks run once, on the main queue.
//
// Certificates are always verified, against the system store or the CA file set on the
// client (or set process-wide with setDefaultCAFile).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "foundation/NSError.h"
#include "foundation/Value.h"
#include "net/MultipartFormData.h"

using HTTPSuccessBlock = std::function<void(const HTTPResponse& response, const Value& responseObject)>;
using HTTPFailureBlock = std::function<void(const HTTPResponse& response, const std::shared_ptr<NSError>& error)>;

// How parameters travel in a request body.
enum class HTTPRequestSerializer {
    Form,  // application/x-www-form-urlencoded
    JSON,  // application/json
};

class HTTPClient {
public:
    static std::shared_ptr<HTTPClient> client() { return std::make_shared<HTTPClient>(); }

    HTTPRequestSerializer requestSerializer() const { return serializer_; }
    void setRequestSerializer(HTTPRequestSerializer serializer) { serializer_ = serializer; }
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    const std::string& caFile() const { return caFile_; }
    void setCAFile(std::string path) { caFile_ = std::move(path); }
    std::size_t maximumResponseLength() const { return maximumResponseLength_; }
    void setMaximumResponseLength(std::size_t bytes) { maximumResponseLength_ = bytes; }

    // A header sent with every request of this client; an empty value removes it.
    void setValueForHTTPHeaderField(const std::string& value, const std::string& field);
    const HTTPHeaders& HTTPRequestHeaders() const { return headers_; }

    // The CA file every new client starts with; empty means the system store.
    static void setDefaultCAFile(std::string path);
    static std::string defaultCAFile();

    // Parameters are a dictionary (or absent). GET puts them in the query string.
    void GET(const std::string& url, const Value& parameters, HTTPSuccessBlock success, HTTPFailureBlock failure);
    // POST with the parameters in the body, encoded by the request serializer.
    void POST(const std::string& url, const Value& parameters, HTTPSuccessBlock success, HTTPFailureBlock failure);
    // POST as multipart/form-data: the parameters as fields, then what the block appends.
    void POST(const std::string& url, const Value& parameters,
              const std::function<void(MultipartFormData&)>& constructingBody, HTTPSuccessBlock success,
              HTTPFailureBlock failure);

    // "a=1&b=x%20y": keys in ascending order, nested dictionaries as key[sub], arrays as
    // key[], null as the bare key.
    static std::string queryString(const Value& parameters);

private:
    HTTPRequest makeRequest(const std::string& method, const std::string& url) const;
    void send(HTTPRequest request, HTTPSuccessBlock success, HTTPFailureBlock failure) const;

    HTTPRequestSerializer serializer_ = HTTPRequestSerializer::Form;
    double timeoutInterval_ = 60;
    std::string caFile_ = defaultCAFile();
    std::size_t maximumResponseLength_ = 16u << 20;
    HTTPHeaders headers_;
};

VELMORA_PLATFORM_EXPORT_END
