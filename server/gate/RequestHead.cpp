#include "RequestHead.h"

#include <cctype>
#include <charconv>

namespace testgate {

namespace {

std::size_t headLength(std::string_view text) {
    auto crlf = text.find("\r\n\r\n"), lf = text.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos) return 0;
    return crlf < lf ? crlf + 4 : lf + 2;
}

std::string_view trimmed(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return value;
}

bool sameLetters(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerCase[i]) return false;
    return true;
}

// The value of a header (its name in lower case); nothing without it.
std::optional<std::string_view> headerValue(std::string_view head, std::string_view name) {
    for (std::size_t at = head.find('\n'); at != std::string_view::npos; at = head.find('\n', at + 1)) {
        auto line = head.substr(at + 1, head.find('\n', at + 1) - at - 1);
        auto colon = line.find(':');
        if (colon == std::string_view::npos || !sameLetters(line.substr(0, colon), name)) continue;
        return trimmed(line.substr(colon + 1));
    }
    return std::nullopt;
}

}  // namespace

RequestHead RequestHead::inspect(std::string_view bytes) {
    RequestHead head;
    head.length = headLength(bytes);
    if (head.length == 0) return head;
    auto text = bytes.substr(0, head.length);
    if (auto value = headerValue(text, "content-length")) {
        std::size_t length = 0;
        auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), length);
        if (error == std::errc() && end == value->data() + value->size() && !value->empty())
            head.contentLength = length;
    }
    head.chunked = headerValue(text, "transfer-encoding").has_value();
    auto expect = headerValue(text, "expect");
    head.expectsContinue = expect && sameLetters(*expect, "100-continue");
    return head;
}

}  // namespace testgate
