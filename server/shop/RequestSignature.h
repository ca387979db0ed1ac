#pragma once
// Checks the T and val that the app adds to a request: val is the upper-case hex MD5 of
// the salt, the function path, and every key (T included, val left out) followed by its
// value's text, the keys in the collation order of the configured locale.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RequestFields.h"
#include "ServerOptions.h"

namespace testshop {

enum class SignatureStatus { Unsigned, Valid, Invalid, Stale };

const char* signatureStatusName(SignatureStatus status);

// The keys in the locale's collation order; keys it finds equal keep byte order.
std::vector<std::string> collatedKeys(std::vector<std::string> keys, const std::string& locale);

// The text that is digested.
std::string signingText(const RequestFields& fields, const std::string& functionPath,
                        const SigningSettings& settings);

std::string md5Hex(const std::string& text);

SignatureStatus checkSignature(const RequestFields& fields, const std::string& functionPath,
                               const SigningSettings& settings, std::int64_t now);

// A copy of a JSON object with T := now and val added, as a well-behaved client sends it.
nlohmann::json signedCopy(const nlohmann::json& object, const std::string& functionPath,
                          const SigningSettings& settings, std::int64_t now);

}  // namespace testshop
