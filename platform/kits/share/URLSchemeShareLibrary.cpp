/*
 * Holds the app ids of one process-wide share library and decides whether a URL that reopened the
 * app is one of their callbacks. It records each URL it takes. registerApps must come first, since
 * an empty id matches nothing.
 */
#include "kits/share/URLSchemeShareLibrary.h"

#include <algorithm>
#include <cctype>

#include "foundation/Log.h"
#include "foundation/NSURL.h"

namespace {

std::string lowerScheme(std::string text) {
    // Each byte goes through unsigned char before tolower, so bytes above 127 stay defined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

URLSchemeShareLibrary& URLSchemeShareLibrary::shared() {
    static URLSchemeShareLibrary library;
    return library;
}

// Assigns a fresh default instance over the static one, which clears the ids and the list of
// handled URLs.
void URLSchemeShareLibrary::reset() { shared() = URLSchemeShareLibrary(); }

void URLSchemeShareLibrary::registerApps(const std::string& qqAppId, const std::string& weiboAppKey,
                                         const std::string& weChatAppId) {
    qqAppId_ = qqAppId;
    weiboAppKey_ = weiboAppKey;
    weChatAppId_ = weChatAppId;
}

bool URLSchemeShareLibrary::handleOpenURL(const std::shared_ptr<NSURL>& url) {
    if (!url) return false;
    // Schemes compare without case: the URL's is lower-cased already.
    const std::string& scheme = url->scheme();
    // An empty id is skipped, so a bare "tencent" or "wb" scheme is never taken. A QQ id of "1104"
    // makes "tencent1104" match.
    bool taken = (!qqAppId_.empty() && scheme == lowerScheme("tencent" + qqAppId_)) ||
                 (!weiboAppKey_.empty() && scheme == lowerScheme("wb" + weiboAppKey_)) ||
                 (!weChatAppId_.empty() && scheme == lowerScheme(weChatAppId_) && url->host() != "pay");
    if (taken) {
        handled_.push_back(url->absoluteString());
        // The scheme only: callback URLs carry tokens.
        NSLog("URLSchemeShareLibrary: took a callback of %s", scheme.c_str());
    }
    return taken;
}
