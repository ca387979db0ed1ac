#pragma once
// The process's cookies: what servers set on transfers that handle cookies (web pages),
// sent back with their later requests, listed and deleted here. libcurl's cookie engine
// keeps them (one share for every such transfer), in memory only.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"

class NSHTTPCookie : public NSObject {
public:
    std::string className() const override { return "NSHTTPCookie"; }
    std::string description() const override { return name + "=" + value + "; domain=" + domain + "; path=" + path; }

    std::string name;
    std::string value;
    std::string domain;  // a leading dot: the domain's hosts too
    std::string path = "/";
    bool secure = false;
    bool httpOnly = false;
    double expiresDate = 0;  // seconds since 1970; 0 for a session cookie
};

class NSHTTPCookieStorage {
public:
    static NSHTTPCookieStorage& sharedHTTPCookieStorage();

    std::vector<std::shared_ptr<NSHTTPCookie>> cookies() const;
    // Adds the cookie, or replaces the one of the same name, domain and path.
    void setCookie(const NSHTTPCookie& cookie);
    // Removes the cookie of the same name, domain and path.
    void deleteCookie(const NSHTTPCookie& cookie);

    // The cookie engine's share handle, for the transfer engine (a CURLSH*).
    void* curlShare() const;

private:
    NSHTTPCookieStorage();
    ~NSHTTPCookieStorage();
    struct State;
    std::unique_ptr<State> state_;
};

VELMORA_PLATFORM_EXPORT_END
