#pragma once
// Lower-case hexadecimal text of bytes, and back: salts, hashes and keys kept as text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testshop {

std::string toHex(const unsigned char* bytes, std::size_t count);
// False (and the bytes unspecified) for text of odd length or with a non-hex digit.
bool fromHex(std::string_view hex, std::vector<unsigned char>& bytes);

}  // namespace testshop
