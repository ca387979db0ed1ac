/*
 * Verifies network-signed social tokens with OpenSSL Ed25519 and maps sign-in account types to
 * network names. socialTokenProves splits the token at its first dot and decodes both halves from
 * hex. It checks the signature over the raw payload bytes, and only after that compares the
 * payload's fixed prefix and parses its expiry.
 */
#include "SocialProof.h"

#include "HexText.h"

#include <openssl/evp.h>

#include <charconv>
#include <memory>
#include <vector>

namespace testshop {

namespace {

bool signatureHolds(const std::vector<unsigned char>& payload, const std::vector<unsigned char>& signature,
                    const std::string& publicKeyHex) {
    std::vector<unsigned char> raw;
    // The key must decode to 32 bytes, the size of a raw Ed25519 public key; anything else fails
    // before OpenSSL is called.
    if (!fromHex(publicKeyHex, raw) || raw.size() != 32) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()), EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, so the digest is null and verification is one pass over
    // the whole payload.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), payload.data(), payload.size()) == 1;
}

}  // namespace

std::string socialNetworkOfAccountType(const std::string& accountType) {
    if (accountType == "10") return "wechat";
    if (accountType == "20") return "qq";
    if (accountType == "30") return "weibo";
    return {};
}

bool socialTokenProves(const std::string& token, const std::string& network, const std::string& openId,
                       std::int64_t now, const std::string& publicKeyHex) {
    auto dot = token.find('.');
    // The 4096 cap limits the hex decoding work before any parsing, and an empty network never
    // matches.
    if (network.empty() || dot == std::string::npos || token.size() > 4096) return false;
    std::vector<unsigned char> payload, signature;
    // 64 bytes is the size of an Ed25519 signature.
    if (!fromHex(std::string_view(token).substr(0, dot), payload) ||
        !fromHex(std::string_view(token).substr(dot + 1), signature) || signature.size() != 64)
        return false;
    if (!signatureHolds(payload, signature, publicKeyHex)) return false;

    // Only a signed payload is read.
    const std::string text(payload.begin(), payload.end());
    // The newline after the open id stops a prefix match: a token for "abc" reads "\nabc\n", which
    // differs from the expected "\nab\n" at the character after "ab".
    const std::string expected = "velmora-social-1\n" + network + "\n" + openId + "\n";
    if (text.compare(0, expected.size(), expected) != 0) return false;
    std::int64_t expiresAt = 0;
    auto expiry = std::string_view(text).substr(expected.size());
    auto parsed = std::from_chars(expiry.data(), expiry.data() + expiry.size(), expiresAt);
    // The whole remainder must be the number: "5000" parses, while an empty remainder, a trailing
    // newline or "12x" fails.
    if (parsed.ec != std::errc() || parsed.ptr != expiry.data() + expiry.size()) return false;
    // The bound is strict: with an expiresAt of 5000 the token holds at 4999 but not at 5000.
    return now < expiresAt;
}

}  // namespace testshop
