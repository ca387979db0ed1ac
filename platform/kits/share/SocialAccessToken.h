#pragma once
// The access token a social network hands out with an authorisation. The network signs it
// with a key of its own (Ed25519), so that a shop server holding the network's public key
// can check that this account really authorised this app, and until when.
//
// Text form: "<payload as hex>.<signature as hex>", the payload
// "velmora-social-1\n<network>\n<open id>\n<expiry, whole seconds since 1970>".

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <string>

#include "kits/share/SocialPlatform.h"

// "qq", "wechat", "weibo", "tweibo": the network as the token names it; empty for none.
std::string socialTokenNetwork(SocialNetwork network);

// The signed token; empty when the key is not a 32-byte Ed25519 private key in hex.
std::string makeSocialAccessToken(SocialNetwork network, const std::string& openId, std::int64_t expiresAt,
                                  const std::string& privateKeyHex);

VELMORA_PLATFORM_EXPORT_END
