#include "RequestHead.h"

#include <cctype>
#include <charconv>
#include <limits>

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

// Calls `each` with the value of every header line of that name (in lower case) and
// whether the line is well formed (no space before its colon).
template <typename Each>
void forEachHeader(std::string_view head, std::string_view name, Each each) {
    for (std::size_t at = head.find('\n'); at != std::string_view::npos; at = head.find('\n', at + 1)) {
        auto line = head.substr(at + 1, head.find('\n', at + 1) - at - 1);
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto lineName = line.substr(0, colon);
        if (!sameLetters(trimmed(lineName), name)) continue;
        each(trimmed(line.substr(colon + 1)), trimmed(lineName).size() == lineName.size());
    }
}

std::optional<std::string_view> headerValue(std::string_view head, std::string_view name) {
    std::optional<std::string_view> found;
    forEachHeader(head, name, [&](std::string_view value, bool) {
        if (!found) found = value;
    });
    return found;
}

// A length is 1*DIGIT; one too large for a size_t is as good as too large for the bound.
std::optional<std::size_t> plainDigits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::size_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return std::numeric_limits<std::size_t>::max();
    return value;
}

// Every Content-Length, each a comma list, must name one and the same length.
void readContentLength(std::string_view head, RequestHead& into) {
    forEachHeader(head, "content-length", [&](std::string_view value, bool wellFormed) {
        if (!wellFormed) into.lengthUnreadable = true;
        for (std::size_t from = 0;;) {
            auto comma = value.find(',', from);
            auto length = plainDigits(trimmed(value.substr(from, comma == std::string_view::npos ? comma : comma - from)));
            if (!length || (into.contentLength && *into.contentLength != *length)) into.lengthUnreadable = true;
            else into.contentLength = length;
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
    });
    if (into.lengthUnreadable) into.contentLength.reset();
}

}  // namespace

RequestHead RequestHead::inspect(std::string_view bytes) {
    RequestHead head;
    head.length = headLength(bytes);
    if (head.length == 0) return head;
    auto text = bytes.substr(0, head.length);
    readContentLength(text, head);
    head.chunked = headerValue(text, "transfer-encoding").has_value();
    auto expect = headerValue(text, "expect");
    head.expectsContinue = expect && sameLetters(*expect, "100-continue");
    return head;
}

}  // namespace testgate
