#include "PasswordHash.h"

#include "HexText.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace testshop {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr std::size_t kHashBytes = 32;

std::vector<unsigned char> derive(const std::string& password, const std::vector<unsigned char>& salt,
                                  int iterations) {
    std::vector<unsigned char> out(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(out.size()),
                          out.data()) != 1)
        throw std::runtime_error("password hashing failed");
    return out;
}

}  // namespace

std::string randomHex(std::size_t byteCount) {
    std::vector<unsigned char> bytes(byteCount);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes");
    return toHex(bytes.data(), bytes.size());
}

std::string hashPassword(const std::string& password, int iterations) {
    std::vector<unsigned char> salt;
    fromHex(randomHex(16), salt);
    auto hash = derive(password, salt, iterations);
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + toHex(salt.data(), salt.size()) + "$" +
           toHex(hash.data(), hash.size());
}

bool passwordMatches(const std::string& password, const std::string& storedHash) {
    auto first = storedHash.find('$');
    auto second = storedHash.find('$', first == std::string::npos ? first : first + 1);
    auto third = storedHash.find('$', second == std::string::npos ? second : second + 1);
    if (third == std::string::npos || storedHash.compare(0, first, kScheme) != 0) return false;
    int iterations = 0;
    auto iterationText = storedHash.substr(first + 1, second - first - 1);
    auto parsed = std::from_chars(iterationText.data(), iterationText.data() + iterationText.size(), iterations);
    if (parsed.ec != std::errc() || iterations < 1 || iterations > 10'000'000) return false;
    std::vector<unsigned char> salt, expected;
    if (!fromHex(storedHash.substr(second + 1, third - second - 1), salt) ||
        !fromHex(storedHash.substr(third + 1), expected) || expected.size() != kHashBytes)
        return false;
    auto actual = derive(password, salt, iterations);
    return CRYPTO_memcmp(actual.data(), expected.data(), kHashBytes) == 0;
}

}  // namespace testshop
