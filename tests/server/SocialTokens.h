#pragma once
// Access tokens as a social network signs them, for sign-ins the tests send by hand.

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <string>

namespace testshop {

// The demo networks' signing key, whose public half the shop checks with by default.
inline constexpr const char* kDemoNetworkKey = "6349e483cba305dec90936607f74032e0acf4861f0b40b46ecfc07045a50d79b";

inline std::string hexOf(const unsigned char* bytes, std::size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

// A token for the payload's network, open id and expiry, signed with a 32-byte key given in hex.
inline std::string signedSocialToken(const std::string& network, const std::string& openId, std::int64_t expiresAt,
                                     const std::string& keyHex = kDemoNetworkKey) {
    unsigned char seed[32];
    for (int i = 0; i < 32; ++i) seed[i] = static_cast<unsigned char>(std::stoi(keyHex.substr(i * 2, 2), nullptr, 16));
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed, sizeof seed), EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get());
    const std::string payload = "velmora-social-1\n" + network + "\n" + openId + "\n" + std::to_string(expiresAt);
    unsigned char signature[64];
    std::size_t length = sizeof signature;
    EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(payload.data()),
                   payload.size());
    return hexOf(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) + "." +
           hexOf(signature, length);
}

}  // namespace testshop
