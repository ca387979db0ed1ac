/*
 * URL text helpers: finding a scheme, escaping typed or page-supplied addresses, percent decoding,
 * and resolving a reference against an http or https base, with libcurl's URL API handling the
 * general case.
 */
#include "web/WebURL.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace {

// Letters, digits and the URL punctuation listed are kept; anything else, including space and
// bytes from 0x80 up, is escaped.
bool keepsAsIs(unsigned char c) {
    if (std::isalnum(c)) return true;
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    return allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

struct URLHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

}  // namespace

std::string webURLScheme(std::string_view url) {
    // Example: "Mailto:x" gives "mailto", while "1a:b", "/p" and "a b:c" give "".
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (std::size_t i = 1; i < url.size(); ++i) {
        char c = url[i];
        if (c == ':') {
            std::string scheme(url.substr(0, i));
            for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return scheme;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

std::string webEscapeURLText(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\f' || c == '\r' || c == '\n' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t' || c == '\n' || c == '\r') continue;
        // A '%' that already starts an escape is kept and a lone one becomes %25: "50%" gives
        // "50%25", "a%20b" stays, "a b" gives "a%20b".
        bool escape = c == '%' ? !(i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) : !keepsAsIs(c);
        if (escape) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string webPercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string webResolveURL(std::string_view base, std::string_view reference) {
    std::string ref = webEscapeURLText(reference);
    // A reference with its own scheme is taken as absolute and returned escaped, whatever the
    // base.
    if (!webURLScheme(ref).empty()) return ref;
    std::string baseScheme = webURLScheme(base);
    // Relative references resolve only against an http or https base; otherwise the result is "".
    if (baseScheme != "http" && baseScheme != "https") return {};
    // Same-page references keep the base's path (and query), which the URL parser drops.
    std::string baseText(base);
    if (!ref.empty() && (ref[0] == '#' || ref[0] == '?')) {
        std::size_t cut = baseText.find_first_of(ref[0] == '#' ? "#" : "?#");
        return baseText.substr(0, cut) + ref;
    }
    std::unique_ptr<CURLU, URLHandleDeleter> handle(curl_url());
    if (!handle) return {};
    if (curl_url_set(handle.get(), CURLUPART_URL, baseText.c_str(), 0) != CURLUE_OK) return {};
    if (ref.empty()) {
        // An empty reference is the page itself, less its fragment.
        curl_url_set(handle.get(), CURLUPART_FRAGMENT, nullptr, 0);
    } else if (curl_url_set(handle.get(), CURLUPART_URL, ref.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    char* resolved = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK || !resolved) return {};
    std::string result(resolved);
    // The text curl allocated is copied and then released with curl_free.
    curl_free(resolved);
    return result;
}
