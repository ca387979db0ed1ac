/*
 * Percent-encoding and query building over text values. Encoding works on the bytes of the text in
 * a chosen encoding, while decoding collects each run of escapes into bytes and converts the run
 * as a whole. The query builders reduce a dictionary, a flat array or a key/value list to pairs.
 * joinPairs encodes those pairs and joins them with "&". The urlByAppending functions add the
 * query to a link after "?", or after "&" when uriparser finds a query in the link already.
 */
#include "QXServices/Categories/NSString/NSString+UrlEncode.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

namespace {

// The unreserved characters of the URI standard; every other byte is escaped.
bool isUnreserved(unsigned char byte) {
    bool letterOrDigit = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
    return letterOrDigit || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// The value of one hex digit of either case, or -1 so that the caller can reject the escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The key or value of a query piece, which must come out as text.
std::string encoded(const std::string& text) {
    return urlEncode(Value(text)).text();
}

std::string joinPairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string query;
    for (const auto& [key, value] : pairs) {
        if (!query.empty()) query += '&';
        // Example: the pair ("a b", "1") becomes "a%20b=1"; pairs keep their order.
        query += encoded(key) + "=" + encoded(value);
    }
    return query;
}

// A number stands for its decimal text, a text for itself; anything else has no place in a query.
bool queryText(const Value& value, std::string& out) {
    if (!value.isText() && !value.isNumber()) return false;
    out = value.description();
    return true;
}

bool hasQueryPart(const std::string& link) {
    UriUriA uri;
    const char* errorPos = nullptr;
    // A link that uriparser cannot parse counts as having no query, so it gets "?".
    if (uriParseSingleUriA(&uri, link.c_str(), &errorPos) != URI_SUCCESS) return false;
    bool hasQuery = uri.query.first != nullptr;
    uriFreeUriMembersA(&uri);
    return hasQuery;
}

Value appendingQuery(const Value& self, const std::string& query) {
    if (!self.isText()) return {};
    const std::string& link = self.text();
    return Value(link + (hasQueryPart(link) ? "&" : "?") + query);
}

std::size_t findIgnoringCase(const std::string& text, std::string_view needle, std::size_t from) {
    // Only the text's character is lower-cased, so the needle must be written in lower case; from
    // must not exceed the text's size.
    auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it == text.end() ? std::string::npos : static_cast<std::size_t>(it - text.begin());
}

}  // namespace

Value urlEncode(const Value& self) {
    return urlEncodeUsingEncoding(self, NSUTF8StringEncoding);
}

Value urlEncodeUsingEncoding(const Value& self, NSStringEncoding encoding) {
    if (!self.isText()) return {};
    auto bytes = bytesInEncoding(self.text(), encoding);
    if (!bytes) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes->size() * 3);
    for (auto byte : *bytes) {
        if (isUnreserved(byte)) {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            // Example: a space (0x20) becomes "%20" and the byte 0xE4 becomes "%E4", high nibble
            // first.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return Value(std::move(out));
}

Value urlDecode(const Value& self) {
    return urlDecodeUsingEncoding(self, NSUTF8StringEncoding);
}

Value urlDecodeUsingEncoding(const Value& self, NSStringEncoding encoding) {
    if (!self.isText()) return {};
    const std::string& text = self.text();
    std::string out;
    // Each run of consecutive escapes is one byte sequence in the encoding; text between
    // runs is already text and stays as it is.
    Bytes run;
    auto flushRun = [&]() -> bool {
        if (run.empty()) return true;
        auto decoded = textFromEncoding(run, encoding);
        run.clear();
        if (!decoded) return false;
        out += *decoded;
        return true;
    };
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '%') {
            // An escape needs two characters after the "%": a "%4" at the end of the text fails
            // the whole decode.
            if (at + 2 >= text.size()) return {};
            int high = hexDigit(text[at + 1]);
            int low = hexDigit(text[at + 2]);
            if (high < 0 || low < 0) return {};
            run.push_back(static_cast<std::uint8_t>(high * 16 + low));
            at += 3;
            continue;
        }
        // Example: "%E4%B8%AD" is one run of three bytes converted together; converting each byte
        // alone would not form valid UTF-8.
        if (!flushRun()) return {};
        out += text[at++];
    }
    if (!flushRun()) return {};
    return Value(std::move(out));
}

Value dictionaryFromURLParameters(const Value& self) {
    if (!self.isText()) return {};
    auto result = Value::mutableDictionary();
    const std::string& text = self.text();
    std::size_t start = 0;
    // The <= lets a trailing empty piece be read; it has no "=" and is skipped, so empty text
    // gives an empty dictionary.
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('&', start), text.size());
        std::string piece = text.substr(start, end - start);
        start = end + 1;
        std::size_t equals = piece.find('=');
        if (equals == std::string::npos) continue;
        std::string key = piece.substr(0, equals);
        std::size_t valueEnd = piece.find('=', equals + 1);
        // The value stops at a second "=", so "a=b=c" gives a → "b". The key is not decoded.
        Value raw(piece.substr(equals + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - equals - 1));
        Value decoded = urlDecode(raw);
        result.set(key, decoded ? decoded : raw);
    }
    return result;
}

Value allURLs(const Value& self) {
    if (!self.isText()) return {};
    auto links = Value::mutableArray();
    const std::string& text = self.text();
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t http = findIgnoringCase(text, "http://", position);
        std::size_t https = findIgnoringCase(text, "https://", position);
        // npos is the largest size_t, so the minimum picks whichever scheme occurs first, and it
        // is npos only when neither occurs.
        std::size_t start = std::min(http, https);
        if (start == std::string::npos) break;
        std::size_t space = text.find(' ', start);
        if (space == std::string::npos) {
            links.add(Value(text.substr(start)));
            break;
        }
        links.add(Value(text.substr(start, space - start)));
        // The next search starts at the space that ended this link; a link keeps any trailing
        // punctuation.
        position = space;
    }
    return links;
}

std::string queryStringFromDictionary(const Value& dictionary) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Each value becomes text through asNSString, so a number gives its description and null gives
    // the empty text.
    for (const auto& [key, value] : dictionary.entries()) pairs.emplace_back(key, asNSString(value).text());
    return joinPairs(pairs);
}

std::string queryStringFromArray(const Value& array) {
    std::vector<std::pair<std::string, std::string>> pairs;
    const auto& elements = array.elements();
    // The condition i + 1 < size drops a last key that has no value.
    for (std::size_t i = 0; i + 1 < elements.size(); i += 2) {
        std::string key, value;
        if (queryText(elements[i], key) && queryText(elements[i + 1], value)) pairs.emplace_back(key, value);
    }
    return joinPairs(pairs);
}

std::string queryStringFromKeyValues(const std::vector<Value>& keysAndValues) {
    auto dictionary = Value::mutableDictionary();
    for (std::size_t i = 0; i + 1 < keysAndValues.size(); i += 2) {
        const Value& key = keysAndValues[i];
        const Value& value = keysAndValues[i + 1];
        // The list stops at the first absent key or value; a repeated key's later value replaces
        // the earlier one in the dictionary.
        if (key.isAbsent() || value.isAbsent()) break;
        dictionary.set(key.description(), value);
    }
    return queryStringFromDictionary(dictionary);
}

Value urlByAppendingDict(const Value& self, const Value& dictionary) {
    return appendingQuery(self, queryStringFromDictionary(dictionary));
}

Value urlByAppendingArray(const Value& self, const Value& array) {
    return appendingQuery(self, queryStringFromArray(array));
}

Value urlByAppendingKeyValues(const Value& self, const std::vector<Value>& keysAndValues) {
    return appendingQuery(self, queryStringFromKeyValues(keysAndValues));
}
