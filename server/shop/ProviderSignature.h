#pragma once
// How the shop and the payment providers vouch for what they send each other: an
// HMAC-SHA256 over the fields in key order ("k=v&k=v", the "sign" field left out), in hex,
// with the key only they share.

#include <map>
#include <string>

namespace testshop {

std::string providerSignature(const std::map<std::string, std::string>& fields, const std::string& key);
bool providerSignatureMatches(const std::map<std::string, std::string>& fields, const std::string& sign,
                              const std::string& key);

}  // namespace testshop
