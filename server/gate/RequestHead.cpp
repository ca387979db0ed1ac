#include "RequestHead.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace testgate {

namespace {

// The library's bounds on one line with its end, fixed when it was built: a longer request
// line is answered 414 after the head, a longer header line fails the head (400).
constexpr std::size_t kRequestLineLimit = 8192;
constexpr std::size_t kHeaderLineLimit = 8192;

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view withoutSpaces(std::string_view text) {
    while (!text.empty() && isSpaceOrTab(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpaceOrTab(text.back())) text.remove_suffix(1);
    return text;
}

// Header names are matched as the library matches them: ASCII letters in either case.
bool sameLetters(std::string_view text, std::string_view lowerCase) {
    return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(), [](char c, char lower) {
        return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
    });
}

bool endsInCrLf(std::string_view line) { return line.size() >= 2 && line.substr(line.size() - 2) == "\r\n"; }

// The method when the library takes the request line (with its line end), else nothing: its
// own splitting (spaces and tabs around each part dropped, empty parts skipped), three parts,
// a method and version it knows, and a target of at most one '?' before any '#'.
std::optional<std::string_view> methodOfRequestLine(std::string_view line) {
    if (!endsInCrLf(line) || line.find('\0') != std::string_view::npos) return std::nullopt;
    line.remove_suffix(2);
    struct Parts {
        std::array<std::string_view, 3> part;
        std::size_t count = 0;
    } parts;
    httplib::detail::split(line.data(), line.data() + line.size(), ' ', [p = &parts](const char* b, const char* e) {
        if (p->count < p->part.size()) p->part[p->count] = std::string_view(b, static_cast<std::size_t>(e - b));
        ++p->count;
    });
    static constexpr std::array<std::string_view, 10> kMethods = {"GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                                                                  "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
    auto [method, target, version] = parts.part;
    if (parts.count != 3 || std::find(kMethods.begin(), kMethods.end(), method) == kMethods.end() ||
        (version != "HTTP/1.1" && version != "HTTP/1.0"))
        return std::nullopt;
    target = target.substr(0, target.find('#'));
    std::size_t pieces = 0;
    httplib::detail::split(target.data(), target.data() + target.size(), '?',
                           [n = &pieces](const char*, const char*) { ++*n; });
    if (pieces > 2) return std::nullopt;
    return method;
}

// The methods whose body the library reads; it leaves any other's body for the next request.
bool readsBody(std::string_view method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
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

// What the header lines say of the body. A name is what stands before a line's first colon;
// the library matches it as it stands, so a framing name with spaces around it is one the
// library ignores while others may not.
struct BodyFraming {
    std::optional<std::size_t> contentLength;
    bool lengthUnreadable = false;
    bool transferEncoding = false;
    bool contentCoding = false;
    bool range = false;
    std::optional<std::string_view> expect;

    // One header line without its CR LF.
    void read(std::string_view line) {
        while (!line.empty() && isSpaceOrTab(line.back())) line.remove_suffix(1);
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;  // no header to anyone
        auto name = line.substr(0, colon), value = withoutSpaces(line.substr(colon + 1));
        auto bareName = withoutSpaces(name);
        if (sameLetters(bareName, "content-length")) {
            readLength(value, bareName.size() == name.size());
        } else if (sameLetters(bareName, "transfer-encoding")) {
            transferEncoding = true;
        } else if (sameLetters(bareName, "content-encoding")) {
            contentCoding = contentCoding || !sameLetters(value, "identity");
        } else if (sameLetters(bareName, "range")) {
            range = true;
        } else if (!expect && !value.empty() && sameLetters(name, "expect")) {
            expect = value;  // the library heeds the first
        }
    }

    // Every Content-Length, each a comma list, must name one and the same length; the
    // library reads the digits of the first.
    void readLength(std::string_view value, bool wellFormed) {
        if (!wellFormed) lengthUnreadable = true;
        for (std::size_t from = 0;;) {
            auto comma = value.find(',', from);
            auto length = plainDigits(withoutSpaces(value.substr(from, comma == std::string_view::npos ? comma : comma - from)));
            if (!length || (contentLength && *contentLength != *length)) lengthUnreadable = true;
            else contentLength = length;
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
    }
};

}  // namespace

RequestHead RequestHead::inspect(std::string_view bytes) {
    RequestHead head;
    auto refused = [&head](int status, const char* why) {
        head.refusal = Refusal{status, why};
        return head;
    };
    constexpr auto npos = std::string_view::npos;
    auto requestLineEnd = bytes.find('\n');
    // However it ends, a request line already this long is too long.
    if (requestLineEnd == npos && bytes.size() >= kRequestLineLimit) return refused(414, "the request line is too long");
    if (requestLineEnd == npos) return head;
    auto requestLine = bytes.substr(0, requestLineEnd + 1);
    if (requestLine.size() > kRequestLineLimit) return refused(414, "the request line is too long");
    auto method = methodOfRequestLine(requestLine);
    if (!method) return refused(400, "the request line is not one the server reads");

    // Lines end at LF; the library skips one that does not end in CR LF, where others would
    // take it as a header or the head's end.
    BodyFraming framing;
    for (std::size_t at = requestLineEnd + 1;;) {
        auto end = bytes.find('\n', at);
        if (end == npos) {
            // Past its bound however it ends (a bare LF is refused below).
            if (bytes.size() - at >= kHeaderLineLimit) return refused(431, "a line of the request head is too long");
            return head;
        }
        auto line = bytes.substr(at, end + 1 - at);
        at = end + 1;
        if (line == "\r\n") {
            head.length = at;
            break;
        }
        if (!endsInCrLf(line)) return refused(400, "a line of the request head does not end in CR LF");
        if (line.size() > kHeaderLineLimit) return refused(431, "a line of the request head is too long");
        framing.read(line.substr(0, line.size() - 2));
    }

    // The library would read another length than the gate, or wait for a body with a worker.
    if (framing.lengthUnreadable) return refused(400, "the request body's length is not one whole number");
    if (framing.transferEncoding) return refused(411, "the request body must state its length");
    // The library inflates a compressed body in memory with no bound but the inflated size.
    if (framing.contentCoding) return refused(415, "the request body must not be compressed");
    if (readsBody(*method)) {
        // Without a length the library reads the body until the client closes.
        if (!framing.contentLength) return refused(411, "the request body must state its length");
        // A range it cannot serve is answered before the body is read.
        if (*framing.contentLength > 0 && framing.range) return refused(400, "a request with a body asks for no range");
    } else if (framing.contentLength.value_or(0) > 0) {
        return refused(400, "a request of this method carries no body");
    }
    head.contentLength = framing.contentLength;
    head.expectsContinue = framing.expect && sameLetters(*framing.expect, "100-continue");
    return head;
}

}  // namespace testgate
