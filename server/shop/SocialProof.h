#pragma once
// Checks the access token a social network handed the app with a sign-in, before the shop
// trusts the open id that comes with it. The network signs its tokens with its own
// Ed25519 key; the shop holds only the public key.
//
// Token: "<payload hex>.<signature hex>", payload
// "velmora-social-1\n<network>\n<open id>\n<expiry, whole seconds since 1970>".

#include <cstdint>
#include <string>

namespace testshop {

// "wechat", "qq", "weibo" for the sign-in account types 10, 20 and 30; empty otherwise.
std::string socialNetworkOfAccountType(const std::string& accountType);

// True when the token is signed by the key, names this network and open id, and has not expired.
bool socialTokenProves(const std::string& token, const std::string& network, const std::string& openId,
                       std::int64_t now, const std::string& publicKeyHex);

}  // namespace testshop
