/*
 * Builds and checks the signatures that the shop and the payment service pass each other, and
 * writes and reads Alipay's quoted order string. Each signature turns a Fields map, which std::map
 * keeps in key order, into one text and digests it. Each Matches function recomputes that digest
 * under the key and compares it with the sign received.
 */
#include "PaymentSigning.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <set>
#include <string_view>

namespace testpay {

namespace {

// Writes each byte as two digits from the given alphabet, high half first: byte 171 gives "ab" in
// lower case, so a 32-byte SHA-256 digest becomes 64 characters.
std::string hex(const unsigned char* bytes, unsigned int length, const char* digits) {
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Takes the same time wherever the bytes first differ; only a difference in length returns early.
bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string hmacSignature(const Fields& fields, const std::string& key) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (name == "sign" || name == "sign_type") continue;
        if (!text.empty()) text += '&';
        text += name + "=" + value;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    return hex(digest, length, "0123456789abcdef");
}

bool hmacSignatureMatches(const Fields& fields, const std::string& sign, const std::string& key) {
    return sameText(sign, hmacSignature(fields, key));
}

std::string weChatPaySignature(const Fields& fields, const std::string& key) {
    std::string text;
    for (const auto& [name, value] : fields)
        if (!value.empty() && name != "sign" && name != "key") text += name + "=" + value + "&";
    // The loop leaves a trailing "&" before the key, and empty values are dropped, so {a:"1",
    // b:""} with key k hashes "a=1&key=k".
    text += "key=" + key;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    return hex(digest, length, "0123456789ABCDEF");
}

bool weChatPaySignatureMatches(const Fields& fields, const std::string& sign, const std::string& key) {
    return sameText(sign, weChatPaySignature(fields, key));
}

std::string orderString(const Fields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) text += (text.empty() ? "" : "&") + name + "=\"" + value + "\"";
    return text;
}

std::optional<Fields> orderStringFields(const std::string& text) {
    static const std::set<std::string> known{"_input_charset", "notify_url", "out_trade_no", "partner",
                                             "passback_params", "payment_type", "seller_id", "service",
                                             "sign", "sign_type", "subject", "total_fee"};
    if (text.empty() || text.size() > kLongestOrderString) return std::nullopt;
    Fields fields;
    std::size_t start = 0;
    // Each pass takes one piece up to the next "&" or the end; a trailing or doubled "&" leaves an
    // empty piece without "=", which refuses the whole string.
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('&', start), text.size());
        std::string_view pair(text.data() + start, end - start);
        auto equals = pair.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        std::string name(pair.substr(0, equals));
        auto quoted = pair.substr(equals + 1);
        if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
        auto value = quoted.substr(1, quoted.size() - 2);
        if (value.find('"') != std::string_view::npos) return std::nullopt;
        // A repeated key is refused rather than overwritten, so the map holds exactly the pairs
        // the string carried.
        if (!known.count(name) || !fields.emplace(name, std::string(value)).second) return std::nullopt;
        start = end + 1;
    }
    return fields;
}

}  // namespace testpay
