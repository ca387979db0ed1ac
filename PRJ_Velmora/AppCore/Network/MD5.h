#pragma once
// The digest that signs requests.

#include <string>

class MD5 {
public:
    // 32 upper-case hexadecimal digits of the MD5 of the text's UTF-8 bytes, up to the
    // first zero byte.
    static std::string md5(const std::string& text);
};
