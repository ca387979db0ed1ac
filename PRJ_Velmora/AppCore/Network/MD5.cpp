#include "AppCore/Network/MD5.h"

#include <cstring>

#include "foundation/MD5.h"

std::string MD5::md5(const std::string& text) {
    // The digest covers the text as a C string does: up to its first zero byte.
    return md5Hex(std::string_view(text.c_str(), std::strlen(text.c_str())), true);
}
