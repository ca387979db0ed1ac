/*
 * Signs a field map with HMAC-SHA256 and checks a given sign against that signature.
 */
#include "ProviderSignature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "HexText.h"

namespace testshop {

std::string providerSignature(const std::map<std::string, std::string>& fields, const std::string& key) {
    std::string text;
    // std::map already iterates in name order, so no sort is needed; an empty value still adds
    // "name=".
    for (const auto& [name, value] : fields) {
        if (name == "sign") continue;
        if (!text.empty()) text += '&';
        text += name + "=" + value;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    return toHex(digest, length);
}

bool providerSignatureMatches(const std::map<std::string, std::string>& fields, const std::string& sign,
                              const std::string& key) {
    auto expected = providerSignature(fields, key);
    // CRYPTO_memcmp takes the same time wherever the bytes differ; the length test comes first
    // because it compares sign.size() bytes of both.
    return sign.size() == expected.size() && CRYPTO_memcmp(sign.data(), expected.data(), sign.size()) == 0;
}

}  // namespace testshop
