#pragma once
// Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes, in the form
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".

#include <string>

namespace testshop {

std::string hashPassword(const std::string& password, int iterations);
bool passwordMatches(const std::string& password, const std::string& storedHash);
// The iteration count a stored hash was made with; 0 when it is not one of ours.
int hashIterationsOf(const std::string& storedHash);

// Fresh random bytes as lower-case hex (salts, file names).
std::string randomHex(std::size_t byteCount);

}  // namespace testshop
