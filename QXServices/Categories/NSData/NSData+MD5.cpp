#include "QXServices/Categories/NSData/NSData+MD5.h"

#include <openssl/evp.h>

Value MD5(const Value& self) {
    if (!self.isData()) return {};
    const Bytes& bytes = self.bytes();
    Bytes digest(16);
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) return {};
    return Value::data(std::move(digest));
}

Value MD5String(const Value& self) {
    Value digest = MD5(self);
    if (!digest) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (auto byte : digest.bytes()) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return Value(std::move(out));
}
