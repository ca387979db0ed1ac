#pragma once
// Signs a request's parameters so that the shop server can tell the request comes from
// the app and is fresh: T is the time in whole seconds, val the MD5 over the salt, the
// request path and every key followed by its value's text, keys in the collation order
// of the current locale.

#include <string>
#include <vector>

#include "foundation/Value.h"

class QNEncryption {
public:
    // A new mutable dictionary: the parameters with T (now) and val added. The caller's
    // dictionary is left as it was; a T it holds is replaced.
    static Value encryption(const Value& parameters, const std::string& function);
    // The digest alone, over the parameters as given (no T added).
    static std::string encryptionForPost(const Value& parameters, const std::string& function);

    // The text the digest is taken over.
    static std::string signingText(const Value& parameters, const std::string& function);
    // Keys in the current locale's collation order; keys it finds equal keep byte order.
    static std::vector<std::string> sortedKeys(std::vector<std::string> keys);
};
