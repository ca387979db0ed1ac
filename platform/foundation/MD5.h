#pragma once
// MD5 digests (RFC 1321) through OpenSSL.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Value.h"

std::array<std::uint8_t, 16> md5Digest(const void* bytes, std::size_t length);
inline std::array<std::uint8_t, 16> md5Digest(std::string_view bytes) { return md5Digest(bytes.data(), bytes.size()); }
inline std::array<std::uint8_t, 16> md5Digest(const Bytes& bytes) { return md5Digest(bytes.data(), bytes.size()); }

// 32 hexadecimal digits, lower case unless asked for upper case.
std::string md5Hex(std::string_view bytes, bool upperCase = false);
std::string md5Hex(const Bytes& bytes, bool upperCase = false);

VELMORA_PLATFORM_EXPORT_END
