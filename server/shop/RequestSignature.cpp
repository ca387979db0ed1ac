/*
 * Computes and checks the request signature. The keys other than val are sorted with a per-thread
 * ICU collator, then joined with their value texts after the salt and the function path, and the
 * result is hashed into upper-case hex MD5. checkSignature reports Unsigned without val and
 * Invalid for a malformed request or a wrong digest. A matching digest is Valid or Stale depending
 * on how far T lies from now. signedCopy builds the same text to sign a JSON object for tests.
 */
#include "RequestSignature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "ValueDescription.h"

namespace testshop {

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The whole text must be a decimal integer: "12a", " 12" and "+12" give nothing, while "-5"
// parses.
std::optional<std::int64_t> wholeSeconds(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t seconds = 0;
    auto* end = text->data() + text->size();
    auto result = std::from_chars(text->data(), end, seconds);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return seconds;
}

}  // namespace

const char* signatureStatusName(SignatureStatus status) {
    switch (status) {
        case SignatureStatus::Unsigned: return "unsigned";
        case SignatureStatus::Valid: return "valid";
        case SignatureStatus::Invalid: return "invalid";
        case SignatureStatus::Stale: return "stale";
    }
    // Reached only for a value outside the enumerators.
    return "invalid";
}

namespace {

// Opening a collator reads the locale's rules, which cost more than the rest of a request;
// each thread keeps the one it opened (a collator is not to be shared between threads).
UCollator* collatorFor(const std::string& locale) {
    // A failed open is cached as null, so a bad locale is not reopened on every request.
    thread_local std::map<std::string, std::unique_ptr<UCollator, CollatorCloser>> opened;
    auto found = opened.find(locale);
    if (found == opened.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open(locale.c_str(), &status));
        if (U_FAILURE(status)) collator.reset();
        found = opened.emplace(locale, std::move(collator)).first;
    }
    return found->second.get();
}

}  // namespace

std::vector<std::string> collatedKeys(std::vector<std::string> keys, const std::string& locale) {
    UCollator* collator = collatorFor(locale);
    std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
        // Without a collator, or when the collator reports equal or an error, byte order decides;
        // together with stable_sort this keeps the order deterministic.
        if (collator) {
            UErrorCode error = U_ZERO_ERROR;
            auto order = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                          static_cast<int32_t>(b.size()), &error);
            if (U_SUCCESS(error) && order != UCOL_EQUAL) return order == UCOL_LESS;
        }
        return a < b;
    });
    return keys;
}

std::string signingText(const RequestFields& fields, const std::string& functionPath,
                                       const SigningSettings& settings) {
    std::vector<std::string> keys;
    for (auto& entry : fields.entries())
        if (entry.name != "val") keys.push_back(entry.name);
    std::string text = settings.salt + functionPath;
    for (auto& key : collatedKeys(std::move(keys), settings.collationLocale)) {
        // Each key is looked up by name, so it takes its first value.
        auto* value = fields.find(key);
        text += key;
        // Lists and dictionaries sign as the app prints them.
        auto scalar = scalarText(*value);
        // valueDescription gives the text of arrays and objects.
        text += scalar ? *scalar : valueDescription(*value);
    }
    return text;
}

// The result is the MD5 digest as 32 upper-case hex digits, two per byte with the high nibble
// first.
std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

SignatureStatus checkSignature(const RequestFields& fields, const std::string& functionPath,
                               const SigningSettings& settings, std::int64_t now) {
    // Unsigned is reported only when val is absent; a present but unusable val counts as Invalid.
    if (!fields.has("val")) return SignatureStatus::Unsigned;
    auto sent = fields.text("val");
    auto sentAt = wholeSeconds(fields.text("T"));
    // The length check makes the compare below run over exactly 32 bytes on both sides. Repeated
    // names are refused because the signing text reads only each name's first value.
    if (!sent || sent->size() != 32 || !sentAt || fields.hasDuplicates()) return SignatureStatus::Invalid;
    auto expected = md5Hex(signingText(fields, functionPath, settings));
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    if (CRYPTO_memcmp(expected.data(), sent->data(), expected.size()) != 0) return SignatureStatus::Invalid;
    // Freshness is checked only after the digest matches. With now 1000 and maxSkewSeconds 300, T
    // from 700 to 1300 is Valid and anything else is Stale.
    bool fresh = *sentAt >= now - settings.maxSkewSeconds && *sentAt <= now + settings.maxSkewSeconds;
    return fresh ? SignatureStatus::Valid : SignatureStatus::Stale;
}

nlohmann::json signedCopy(const nlohmann::json& object, const std::string& functionPath,
                          const SigningSettings& settings, std::int64_t now) {
    nlohmann::json copy = object;
    // An old val is removed so that it is neither signed nor kept.
    copy.erase("val");
    copy["T"] = now;
    // Round-tripping through the dumped text gives the same fields, and so the same signing text,
    // that checkSignature will see for this body.
    auto fields = RequestFields::fromJsonBody(copy.dump());
    // If the copy breaks the body limits, val is empty.
    copy["val"] = fields ? md5Hex(signingText(*fields, functionPath, settings)) : std::string();
    return copy;
}

}  // namespace testshop
