/*
 * Builds the signed social access token. A 64-digit hex seed becomes an OpenSSL Ed25519 key. That
 * key signs a newline-joined payload of version tag, network name, open id and expiry. The payload
 * and the signature are then hex-encoded and joined by a dot. Any failure along the way gives the
 * empty text.
 */
#include "kits/share/SocialAccessToken.h"

#include <openssl/evp.h>

#include <charconv>
#include <memory>
#include <vector>

namespace {

std::string toHex(const unsigned char* bytes, std::size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        // High nibble first with lower-case digits, so each byte gives two characters; 0xA1 gives
        // "a1".
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

bool fromHex(const std::string& hex, std::vector<unsigned char>& bytes) {
    // An odd count of digits cannot make whole bytes.
    if (hex.size() % 2) return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto result = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // Each pair must parse completely; "a1" gives 161. A pair holding any non-hex character, a
        // sign or an "0x" fails the whole text, because from_chars takes none of them.
        if (result.ec != std::errc() || result.ptr != hex.data() + i + 2) return false;
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

}  // namespace

std::string socialTokenNetwork(SocialNetwork network) {
    switch (network) {
        case SocialNetwork::QQ: return "qq";
        case SocialNetwork::WeChat: return "wechat";
        case SocialNetwork::SinaWeibo: return "weibo";
        case SocialNetwork::TencentWeibo: return "tweibo";
        case SocialNetwork::None: break;
    }
    // None, and any value outside the listed enumerators, give the empty text, so such a token
    // still signs an empty network line.
    return {};
}

std::string makeSocialAccessToken(SocialNetwork network, const std::string& openId, std::int64_t expiresAt,
                                  const std::string& privateKeyHex) {
    std::vector<unsigned char> seed;
    // The seed is the raw Ed25519 private key, so exactly 64 hex digits are accepted.
    if (!fromHex(privateKeyHex, seed) || seed.size() != 32) return {};
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()), EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 signs the message whole, so no digest is named and the context takes the key as it
    // is.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return {};

    const std::string payload = "velmora-social-1\n" + socialTokenNetwork(network) + "\n" + openId + "\n" +
                                std::to_string(expiresAt);
    // An Ed25519 signature is 64 bytes; length comes back as the count actually written.
    unsigned char signature[64];
    std::size_t length = sizeof signature;
    if (EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(payload.data()),
                       payload.size()) != 1)
        return {};
    return toHex(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) + "." +
           toHex(signature, length);
}
