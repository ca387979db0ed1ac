/*
 * Thin wrappers over JSONSerialization that turn its absent result into an empty optional and
 * leave the reason in errorText.
 */
#include "net/JSONBody.h"

#include "foundation/JSON.h"

std::optional<Value> decodeJSONBody(const std::string& body, std::string& errorText) {
    Value decoded = JSONSerialization::decode(body, 0, &errorText);
    if (decoded.isAbsent()) return std::nullopt;
    return decoded;
}

std::optional<std::string> encodeJSONBody(const Value& value, std::string& errorText) {
    return JSONSerialization::encode(value, 0, &errorText);
}
