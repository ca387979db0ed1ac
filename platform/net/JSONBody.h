#pragma once
// JSON for request and reply bodies.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <optional>
#include <string>

#include "foundation/Value.h"

// The reply body as a Value, or nothing with a text that says what is wrong.
std::optional<Value> decodeJSONBody(const std::string& body, std::string& errorText);
// A parameter dictionary as JSON text, or nothing when a value cannot be written.
std::optional<std::string> encodeJSONBody(const Value& value, std::string& errorText);

VELMORA_PLATFORM_EXPORT_END
