#include "net/NSHTTPCookieStorage.h"

#include <sstream>

#include <curl/curl.h>

namespace {

constexpr const char* kHttpOnlyPrefix = "#HttpOnly_";

// One line of curl's cookie list (the Netscape cookie-file format): domain, subdomains
// flag, path, secure flag, expiry, name, value, separated by tabs.
std::shared_ptr<NSHTTPCookie> cookieFromLine(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (fields.size() == 6) fields.emplace_back();  // an empty value
    if (fields.size() != 7) return nullptr;
    auto cookie = std::make_shared<NSHTTPCookie>();
    cookie->domain = fields[0];
    if (cookie->domain.rfind(kHttpOnlyPrefix, 0) == 0) {
        cookie->httpOnly = true;
        cookie->domain.erase(0, std::char_traits<char>::length(kHttpOnlyPrefix));
    }
    cookie->path = fields[2];
    cookie->secure = fields[3] == "TRUE";
    try {
        cookie->expiresDate = static_cast<double>(std::stoll(fields[4]));
    } catch (...) {
        cookie->expiresDate = 0;
    }
    cookie->name = fields[5];
    cookie->value = fields[6];
    return cookie;
}

std::string lineFromCookie(const NSHTTPCookie& cookie) {
    std::string domain = (cookie.httpOnly ? kHttpOnlyPrefix : "") + cookie.domain;
    bool subdomains = !cookie.domain.empty() && cookie.domain.front() == '.';
    return domain + "\t" + (subdomains ? "TRUE" : "FALSE") + "\t" + (cookie.path.empty() ? "/" : cookie.path) + "\t" +
           (cookie.secure ? "TRUE" : "FALSE") + "\t" + std::to_string(static_cast<long long>(cookie.expiresDate)) +
           "\t" + cookie.name + "\t" + cookie.value;
}

bool sameCookie(const NSHTTPCookie& a, const NSHTTPCookie& b) {
    return a.name == b.name && a.domain == b.domain && (a.path.empty() ? "/" : a.path) == (b.path.empty() ? "/" : b.path);
}

}  // namespace

struct NSHTTPCookieStorage::State {
    CURLSH* share = nullptr;
    CURL* jar = nullptr;  // a handle on the share that is never sent, to read and edit the cookies

    // Made at the first use, not with the storage, which may be asked for before curl is
    // loaded.
    void prepare() {
        if (share) return;
        share = curl_share_init();
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        jar = curl_easy_init();
        curl_easy_setopt(jar, CURLOPT_SHARE, share);
        curl_easy_setopt(jar, CURLOPT_COOKIEFILE, "");
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        curl_slist* list = nullptr;
        if (!jar) return result;  // no transfer has kept a cookie yet
        if (curl_easy_getinfo(jar, CURLINFO_COOKIELIST, &list) != CURLE_OK) return result;
        for (curl_slist* item = list; item; item = item->next) result.emplace_back(item->data);
        curl_slist_free_all(list);
        return result;
    }
    void add(const std::string& line) { curl_easy_setopt(jar, CURLOPT_COOKIELIST, line.c_str()); }
    void removeAll() { curl_easy_setopt(jar, CURLOPT_COOKIELIST, "ALL"); }
};

NSHTTPCookieStorage& NSHTTPCookieStorage::sharedHTTPCookieStorage() {
    // Lives until the process ends: transfers may hold the share until then.
    static auto* storage = new NSHTTPCookieStorage();
    return *storage;
}

NSHTTPCookieStorage::NSHTTPCookieStorage() : state_(std::make_unique<State>()) {}

NSHTTPCookieStorage::~NSHTTPCookieStorage() {
    if (state_->jar) curl_easy_cleanup(state_->jar);
    if (state_->share) curl_share_cleanup(state_->share);
}

void* NSHTTPCookieStorage::curlShare() const {
    state_->prepare();
    return state_->share;
}

std::vector<std::shared_ptr<NSHTTPCookie>> NSHTTPCookieStorage::cookies() const {
    std::vector<std::shared_ptr<NSHTTPCookie>> result;
    for (const auto& line : state_->lines())
        if (auto cookie = cookieFromLine(line)) result.push_back(std::move(cookie));
    return result;
}

void NSHTTPCookieStorage::setCookie(const NSHTTPCookie& cookie) {
    if (cookie.name.empty() || cookie.domain.empty()) return;
    state_->prepare();
    deleteCookie(cookie);
    state_->add(lineFromCookie(cookie));
}

void NSHTTPCookieStorage::deleteCookie(const NSHTTPCookie& cookie) {
    // curl removes cookies all at once only: keep the others and put them back.
    std::vector<std::string> kept;
    bool found = false;
    for (const auto& line : state_->lines()) {
        auto existing = cookieFromLine(line);
        if (existing && sameCookie(*existing, cookie)) found = true;
        else kept.push_back(line);
    }
    if (!found) return;
    state_->removeAll();
    for (const auto& line : kept) state_->add(line);
}
