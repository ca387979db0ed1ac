/*
 * Records requests into a bounded, mutex-guarded log that tests read back as copies. record turns
 * each request into text first, outside the lock: secret fields are masked, long texts are cut at
 * UTF-8 boundaries, and the entry's approximate byte cost is added up. It then appends the entry
 * and drops the oldest ones until both the count limit and the byte limit hold.
 */
#include "RequestLog.h"

#include <algorithm>
#include <cctype>

namespace testshop {

// The match is case-insensitive on substrings, so "UserPwd" and "Password" are both masked.
bool isSecretField(const std::string& name) {
    std::string lower;
    for (unsigned char c : name) lower += static_cast<char>(std::tolower(c));
    return lower.find("pwd") != std::string::npos || lower.find("pass") != std::string::npos ||
           lower.find("token") != std::string::npos || lower.find("secret") != std::string::npos;
}

std::string ReceivedRequest::field(const std::string& name) const {
    // The first pair with the name wins; a missing name and an empty value both give "".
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

namespace {

// Each pair costs its own struct size plus its name and value bytes.
std::size_t bytesOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::size_t bytes = 0;
    for (auto& [name, value] : pairs) bytes += sizeof(pairs[0]) + name.size() + value.size();
    return bytes;
}

// For a file, only its names and content type are counted; record stores just the content's size.
std::size_t bytesOf(const ReceivedRequest& entry) {
    std::size_t bytes = sizeof entry + entry.method.size() + entry.path.size() + bytesOf(entry.query) +
                        bytesOf(entry.fields);
    for (auto& file : entry.files)
        bytes += sizeof file + file.fieldName.size() + file.fileName.size() + file.contentType.size();
    return bytes;
}

}  // namespace

// The result can be longer than limit, because the cut mark is added after the kept part.
std::string keptText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    // Back to the start of a UTF-8 character, so the kept part stays valid text.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "…[cut: " + std::to_string(text.size()) + " bytes]";
}

void RequestLog::record(const ShopRequest& request, SignatureStatus signature, std::int64_t tokenCusNo,
                        int replyCode) {
    ReceivedRequest entry;
    entry.listener = request.listener;
    entry.method = request.method;
    entry.path = keptText(request.functionPath, kMaxValueBytes);
    for (auto& [name, value] : request.query)
        entry.query.emplace_back(keptText(name, kMaxNameBytes), keptText(value, kMaxValueBytes));
    for (auto& field : request.fields.entries()) {
        std::string text;
        // Masking comes first, so a secret field is never stored, whatever type its value has.
        if (isSecretField(field.name))
            text = kMaskedPassword;
        else if (auto scalar = scalarText(field.value))
            text = *scalar;
        else
            text = field.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        entry.fields.emplace_back(keptText(field.name, kMaxNameBytes), keptText(text, kMaxValueBytes));
    }
    for (auto& file : request.files)
        entry.files.push_back({keptText(file.fieldName, kMaxNameBytes), keptText(file.fileName, kMaxNameBytes),
                               keptText(file.contentType, kMaxNameBytes), file.content.size()});
    entry.signature = signature;
    entry.hadAuthorization = !request.authorization.empty();
    entry.tokenCusNo = tokenCusNo;
    entry.replyCode = replyCode;
    // The cost is measured before the lock is taken, so the critical section stays short.
    auto bytes = bytesOf(entry);
    std::lock_guard lock(mutex_);
    entries_.emplace_back(std::move(entry), bytes);
    bytes_ += bytes;
    // Only the count limit can empty the log completely; the byte limit always leaves the newest
    // entry, even when that one entry is larger than kMaxBytes.
    while (entries_.size() > kMaxEntries || (bytes_ > kMaxBytes && entries_.size() > 1)) {
        bytes_ -= entries_.front().second;
        entries_.pop_front();
    }
}

std::vector<ReceivedRequest> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    std::vector<ReceivedRequest> list;
    list.reserve(entries_.size());
    // Copies are made under the lock, so callers get a snapshot that later records do not touch.
    for (auto& [entry, bytes] : entries_) list.push_back(entry);
    return list;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    bytes_ = 0;
}

std::size_t RequestLog::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace testshop
