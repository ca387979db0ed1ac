/*
 * Computes MD5 digests of data values, either as raw digest bytes or as hexadecimal text. Any
 * other kind of value gives an empty value.
 */
#include "QXServices/Categories/NSData/NSData+MD5.h"

#include "foundation/MD5.h"

Value MD5(const Value& self) {
    if (!self.isData()) return {};
    auto digest = md5Digest(self.bytes());
    return Value::data(Bytes(digest.begin(), digest.end()));
}

Value MD5String(const Value& self) {
    if (!self.isData()) return {};
    return Value(md5Hex(self.bytes()));
}
