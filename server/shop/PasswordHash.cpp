/*
 * Makes and checks stored password texts of the form "scheme$iterations$salt hex$hash hex".
 * hashPassword draws a 16-byte random salt, derives 32 bytes with PBKDF2-HMAC-SHA256 and joins the
 * parts. passwordMatches takes a stored text apart, derives again with its salt and iteration
 * count, and compares the two hashes. hashIterationsOf gives the parsed count, or 0, so a caller
 * can tell which count a stored hash was made with.
 */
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
    // A failed derivation throws instead of handing back a zeroed buffer as a hash.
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
    // The salt goes through hex and back, so it is 16 bytes, written as 32 hex digits.
    fromHex(randomHex(16), salt);
    auto hash = derive(password, salt, iterations);
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + toHex(salt.data(), salt.size()) + "$" +
           toHex(hash.data(), hash.size());
}

namespace {

// A stored hash taken apart; iterations 0 when it is not one of ours.
struct StoredHash {
    int iterations = 0;
    std::vector<unsigned char> salt, hash;
};

StoredHash parseStoredHash(const std::string& storedHash) {
    auto first = storedHash.find('$');
    // A find from npos stays npos, so a missing "$" carries on to third and the text is refused
    // below.
    auto second = storedHash.find('$', first == std::string::npos ? first : first + 1);
    auto third = storedHash.find('$', second == std::string::npos ? second : second + 1);
    // Three separators are needed, and the text before the first must be the scheme name.
    if (third == std::string::npos || storedHash.compare(0, first, kScheme) != 0) return {};
    StoredHash parts;
    auto iterationText = storedHash.substr(first + 1, second - first - 1);
    auto parsed = std::from_chars(iterationText.data(), iterationText.data() + iterationText.size(), parts.iterations);
    // Counts outside 1 to 10,000,000 are refused, so 0 always means a text that is not ours.
    if (parsed.ec != std::errc() || parts.iterations < 1 || parts.iterations > 10'000'000) return {};
    if (!fromHex(storedHash.substr(second + 1, third - second - 1), parts.salt) ||
        !fromHex(storedHash.substr(third + 1), parts.hash) || parts.hash.size() != kHashBytes)
        return {};
    return parts;
}

}  // namespace

bool passwordMatches(const std::string& password, const std::string& storedHash) {
    auto stored = parseStoredHash(storedHash);
    if (stored.iterations == 0) return false;
    auto actual = derive(password, stored.salt, stored.iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(actual.data(), stored.hash.data(), kHashBytes) == 0;
}

int hashIterationsOf(const std::string& storedHash) { return parseStoredHash(storedHash).iterations; }

}  // namespace testshop
