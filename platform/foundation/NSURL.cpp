#include "foundation/NSURL.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace {

// The characters RFC 3986 allows in a URL reference, "%" included for escapes.
bool isURLCharacter(unsigned char c) {
    if (std::isalnum(c)) return true;
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

bool hasValidEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 2 >= text.size()) return false;
        if (!std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        i += 2;
    }
    return true;
}

}  // namespace

std::shared_ptr<NSURL> NSURL::URLWithString(std::string_view text) {
    if (text.empty()) return nullptr;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return isURLCharacter(static_cast<unsigned char>(c)); }))
        return nullptr;
    if (!hasValidEscapes(text)) return nullptr;
    return std::make_shared<NSURL>(std::string(text));
}

NSURL::NSURL(std::string text) : text_(std::move(text)) {
    // The reference split of RFC 3986, appendix B.
    static const std::regex parts(R"(^(([^:/?#]+):)?(//([^/?#]*))?([^?#]*)(\?([^#]*))?(#(.*))?)");
    std::smatch m;
    if (!std::regex_match(text_, m, parts)) return;
    scheme_ = m[2].str();
    std::transform(scheme_.begin(), scheme_.end(), scheme_.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string authority = m[4].str();
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        host_ = authority.substr(0, authority.find(']') + 1);
    } else {
        host_ = authority.substr(0, authority.find(':'));
    }
    path_ = m[5].str();
    query_ = m[7].str();
    fragment_ = m[9].str();
}

std::string NSURL::resourceSpecifier() const {
    return scheme_.empty() ? text_ : text_.substr(scheme_.size() + 1);
}

bool NSURL::isEqual(const NSObject& other) const {
    auto* url = dynamic_cast<const NSURL*>(&other);
    return url && url->text_ == text_;
}
