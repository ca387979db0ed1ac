#pragma once
// Every request the shop received, for tests to read: where it went, what it carried
// (passwords masked) and whether its signature held.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "RequestSignature.h"
#include "ShopRequest.h"

namespace testshop {

struct ReceivedFile {
    std::string fieldName;
    std::string fileName;
    std::string contentType;
    std::size_t size = 0;
};

struct ReceivedRequest {
    Listener listener = Listener::Web;
    std::string method;
    std::string path;  // the function path, "/Controller/Action"
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> fields;  // values as text; arrays and objects as JSON
    std::vector<ReceivedFile> files;
    SignatureStatus signature = SignatureStatus::Unsigned;
    bool hadAuthorization = false;  // an Authorization header came (the token is never kept)
    std::int64_t tokenCusNo = 0;    // the customer of a valid session token; 0 without one
    int replyCode = 0;

    // The text of a field; empty when absent.
    std::string field(const std::string& name) const;
    bool hasField(const std::string& name) const;
    std::string queryValue(const std::string& name) const;
};

// The text that stands for a password or an access token in the log.
inline constexpr const char* kMaskedPassword = "******";
bool isSecretField(const std::string& name);

class RequestLog {
public:
    // A demo left running keeps the latest requests only.
    static constexpr std::size_t kMaxEntries = 10000;

    void record(const ShopRequest& request, SignatureStatus signature, std::int64_t tokenCusNo, int replyCode);
    std::vector<ReceivedRequest> entries() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<ReceivedRequest> entries_;
};

}  // namespace testshop
