#include "RequestLog.h"

#include <algorithm>
#include <cctype>

namespace testshop {

bool isSecretField(const std::string& name) {
    std::string lower;
    for (unsigned char c : name) lower += static_cast<char>(std::tolower(c));
    return lower.find("pwd") != std::string::npos || lower.find("pass") != std::string::npos ||
           lower.find("token") != std::string::npos;
}

std::string ReceivedRequest::field(const std::string& name) const {
    for (auto& [key, value] : fields)
        if (key == name) return value;
    return "";
}

bool ReceivedRequest::hasField(const std::string& name) const {
    return std::any_of(fields.begin(), fields.end(), [&](auto& entry) { return entry.first == name; });
}

std::string ReceivedRequest::queryValue(const std::string& name) const {
    for (auto& [key, value] : query)
        if (key == name) return value;
    return "";
}

void RequestLog::record(const ShopRequest& request, SignatureStatus signature, std::int64_t tokenCusNo,
                        int replyCode) {
    ReceivedRequest entry;
    entry.listener = request.listener;
    entry.method = request.method;
    entry.path = request.functionPath;
    entry.query = request.query;
    for (auto& field : request.fields.entries()) {
        std::string text;
        if (isSecretField(field.name))
            text = kMaskedPassword;
        else if (auto scalar = scalarText(field.value))
            text = *scalar;
        else
            text = field.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        entry.fields.emplace_back(field.name, std::move(text));
    }
    for (auto& file : request.files)
        entry.files.push_back({file.fieldName, file.fileName, file.contentType, file.content.size()});
    entry.signature = signature;
    entry.hadAuthorization = !request.authorization.empty();
    entry.tokenCusNo = tokenCusNo;
    entry.replyCode = replyCode;
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
    if (entries_.size() > kMaxEntries) entries_.pop_front();
}

std::vector<ReceivedRequest> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace testshop
