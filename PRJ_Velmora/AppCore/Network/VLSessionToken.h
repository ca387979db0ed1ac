#pragma once
// The session token the shop hands out with every successful sign-in. It proves to the
// shop which customer a request comes from: the HTTP facade sends it as
// "Authorization: Bearer <token>" with every request to the web API and the order API,
// and never to any other host (web pages, pictures, other services).
//
// It lives in the keychain beside the password. A failed sign-in, a sign-out and a reply
// that says the session is no longer valid forget it.

#include <optional>
#include <string>

#include "foundation/Value.h"

class VLSessionToken {
public:
    // The envelope Code with which the shop refuses a request whose session is missing,
    // unknown or expired.
    static constexpr int kSessionRefusedCode = 420;

    static std::optional<std::string> token();
    static void setToken(const std::optional<std::string>& token);
    static void forget() { setToken(std::nullopt); }
    // Keeps the "Token" of a sign-in reply's Data. A reply without one (a shop that does
    // not issue tokens) leaves no token of an earlier session behind.
    static void takeFromSignIn(const Value& data);

    // Whether the URL is one of the shop's own APIs (the web API or the order API base).
    static bool isShopURL(const std::string& url);
    // The Authorization header value for a request to the URL, or nothing.
    static std::optional<std::string> authorizationFor(const std::string& url);
};
