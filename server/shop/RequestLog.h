#pragma once
// Every request the shop received, for tests to read: where it went, what it carried
// (passwords masked) and whether its signature held. The log is bounded by bytes as well
// as by count: a long name or value is kept as its beginning and a mark saying how long it
// was, and the oldest entries go once the log holds more than its bytes.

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

// The text kept of a name or value: the whole of it when short, else its beginning (whole
// UTF-8 characters) followed by "…[cut: <n> bytes]".
std::string keptText(const std::string& text, std::size_t limit);

class RequestLog {
public:
    // A demo left running keeps the latest requests only.
    static constexpr std::size_t kMaxEntries = 10000;
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kMaxValueBytes = 8 * 1024;
    static constexpr std::size_t kMaxNameBytes = 256;

    void record(const ShopRequest& request, SignatureStatus signature, std::int64_t tokenCusNo, int replyCode);
    std::vector<ReceivedRequest> entries() const;
    void clear();
    // What the kept entries take, roughly: their texts and a share for each entry and pair.
    std::size_t bytes() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::pair<ReceivedRequest, std::size_t>> entries_;  // with each entry's bytes
    std::size_t bytes_ = 0;
};

}  // namespace testshop
