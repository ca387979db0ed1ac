/*
 * Checks text as a URL reference and splits it into scheme, host, path, query and fragment.
 * URLWithString refuses empty, too long, badly escaped or wrongly charactered text before
 * constructing. The constructor makes one pass over the text, taking off the scheme, then the
 * fragment, then the query, and then the authority, leaving the rest as the path. Every part is
 * stored as written, except that the scheme is lower-cased.
 */
#include "foundation/NSURL.h"

#include <algorithm>
#include <cctype>

#include "foundation/Log.h"

namespace {

// The characters RFC 3986 allows in a URL reference, "%" included for escapes.
bool isURLCharacter(unsigned char c) {
    // The cast to unsigned char keeps bytes of 0x80 and above from being passed to isalnum as
    // negative values.
    if (std::isalnum(c)) return true;
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

bool hasValidEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // Two digits must follow the "%": in "a%2" there is only one, so the text is refused,
        // while "a%20" passes.
        if (i + 2 >= text.size()) return false;
        if (!std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        // Skips the two digits, so in "%25" the "5" is not read again as text.
        i += 2;
    }
    return true;
}

}  // namespace

std::shared_ptr<NSURL> NSURL::URLWithString(std::string_view text) {
    if (text.empty()) return nullptr;
    if (text.size() > kMaxLength) {
        // Only the first 80 characters are logged, to keep the line short.
        NSLog("NSURL: refused an address of %zu characters (at most %zu): %.80s...", text.size(), kMaxLength,
              std::string(text.substr(0, 80)).c_str());
        return nullptr;
    }
    if (!std::all_of(text.begin(), text.end(), [](char c) { return isURLCharacter(static_cast<unsigned char>(c)); }))
        return nullptr;
    if (!hasValidEscapes(text)) return nullptr;
    return std::make_shared<NSURL>(std::string(text));
}

NSURL::NSURL(std::string text) : text_(std::move(text)) {
    // The reference split of RFC 3986, appendix B, in one pass over the text:
    // [scheme ":"] ["//" authority] path ["?" query] ["#" fragment].
    std::string_view rest = text_;
    if (auto colon = rest.find_first_of(":/?#"); colon != std::string_view::npos && colon > 0 && rest[colon] == ':') {
        scheme_ = std::string(rest.substr(0, colon));
        std::transform(scheme_.begin(), scheme_.end(), scheme_.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        rest.remove_prefix(colon + 1);
    }
    // The fragment is taken off before the query, so a '?' after '#' belongs to the fragment:
    // "x#a?b" has the fragment "a?b" and no query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto mark = rest.find('?'); mark != std::string_view::npos) {
        query_ = std::string(rest.substr(mark + 1));
        rest = rest.substr(0, mark);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // The query and fragment are already gone, so the authority runs to the first '/' or to
        // the end.
        auto end = std::min(rest.find('/'), rest.size());
        std::string_view authority = rest.substr(0, end);
        rest.remove_prefix(end);
        // rfind drops everything up to the last '@': "u@p@host" leaves "host".
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        if (!authority.empty() && authority.front() == '[') {
            auto close = authority.find(']');  // none: no host at all
            // A bracketed host keeps its brackets and loses the port: "[::1]:8080" gives "[::1]".
            if (close != std::string_view::npos) host_ = std::string(authority.substr(0, close + 1));
        } else {
            // "example.com:443" gives "example.com"; without a ':' the whole authority is the
            // host.
            host_ = std::string(authority.substr(0, authority.find(':')));
        }
    }
    path_ = std::string(rest);
}

std::string NSURL::resourceSpecifier() const {
    // Lower-casing does not change the scheme's length, so skipping scheme_.size()+1 characters
    // removes "scheme:" from the original text.
    return scheme_.empty() ? text_ : text_.substr(scheme_.size() + 1);
}

bool NSURL::isEqual(const NSObject& other) const {
    auto* url = dynamic_cast<const NSURL*>(&other);
    return url && url->text_ == text_;
}
