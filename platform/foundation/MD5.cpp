/*
 * Computes MD5 digests with OpenSSL's one-shot EVP_Digest and writes the 16 bytes as 32
 * hexadecimal digits in lower or upper case.
 */
#include "foundation/MD5.h"

#include <openssl/evp.h>

std::array<std::uint8_t, 16> md5Digest(const void* bytes, std::size_t length) {
    // Zero-filled beforehand, so the array holds sixteen zeros unless EVP_Digest writes the
    // digest.
    std::array<std::uint8_t, 16> digest{};
    unsigned int size = 0;
    EVP_Digest(bytes, length, digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

namespace {
std::string hex(const std::array<std::uint8_t, 16>& digest, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (auto byte : digest) {
        // High nibble first: the byte 0xA7 becomes "a7".
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}
}  // namespace

std::string md5Hex(std::string_view bytes, bool upperCase) { return hex(md5Digest(bytes), upperCase); }
std::string md5Hex(const Bytes& bytes, bool upperCase) { return hex(md5Digest(bytes), upperCase); }
