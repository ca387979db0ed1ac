/*
 * Renders a JSON value as the platform's description text by recursion: describeValue dispatches
 * on the kind, appendQuoted decides bare or quoted for nested strings and keys, and appendEscaped
 * and appendUnicode write the escaped bytes. Only the top-level call prints a string bare whatever
 * it holds.
 */
#include "ValueDescription.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "RequestFields.h"

namespace testshop {

namespace {

bool isPlainCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '.' || c == '/' || c == ':';
}

void appendEscaped(unsigned char c, std::string& out) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\n': out += "\\n"; return;
        case '\t': out += "\\t"; return;
        case '\r': out += "\\r"; return;
        default:
            // Other control bytes become three octal digits, so byte 0x01 is written as \001; DEL
            // and every byte from space up pass as they are.
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\%03o", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
    }
}

// One UTF-8 sequence as \Uxxxx (a surrogate pair beyond the basic plane); a broken one
// as its first byte. Answers the bytes used.
std::size_t appendUnicode(const std::string& text, std::size_t i, std::string& out) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte sets the length; a lone continuation byte (0x80 to 0xBF) gets length 1 and so
    // counts as broken.
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    std::uint32_t code = c;
    bool valid = length > 1 && i + length <= text.size();
    if (valid) {
        // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three
        // and 0x07 for four.
        code = c & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length && valid; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
    }
    if (!valid) {
        code = c;
        length = 1;
    }
    char buffer[16];
    // Beyond the basic plane the code is split into a UTF-16 pair: F0 9F 98 80 decodes to 0x1F600,
    // v is 0xF600, and the output is \Ud83d\Ude00.
    if (code >= 0x10000) {
        std::uint32_t v = code - 0x10000;
        std::snprintf(buffer, sizeof buffer, "\\U%04x\\U%04x", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
    } else {
        std::snprintf(buffer, sizeof buffer, "\\U%04x", code);
    }
    out += buffer;
    return length;
}

void appendQuoted(const std::string& text, std::string& out) {
    // An empty text is never bare, so it prints as two quotes.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isPlainCharacter(static_cast<unsigned char>(c)); })) {
        out += text;
        return;
    }
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            appendEscaped(c, out);
            ++i;
        } else {
            i += appendUnicode(text, i, out);
        }
    }
    out += '"';
}

void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 4, ' '); }

void describeValue(const nlohmann::json& value, std::string& out, int level, bool nested) {
    if (value.is_null()) {
        out += "<null>";
    } else if (value.is_string()) {
        if (nested)
            appendQuoted(value.get<std::string>(), out);
        else
            out += value.get<std::string>();
    } else if (value.is_array()) {
        out += "(\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            indent(out, level + 1);
            describeValue(value[i], out, level + 1, true);
            // A comma follows every element but the last; an empty array prints as an opening line
            // and a closing parenthesis at the same indent.
            if (i + 1 < value.size()) out += ',';
            out += '\n';
        }
        indent(out, level);
        out += ')';
    } else if (value.is_object()) {
        std::vector<std::string> keys;
        for (auto& [key, member] : value.items()) keys.push_back(key);
        // Sorting the keys here makes the order independent of how the JSON object iterates its
        // members.
        std::sort(keys.begin(), keys.end());
        out += "{\n";
        for (auto& key : keys) {
            indent(out, level + 1);
            appendQuoted(key, out);
            out += " = ";
            describeValue(value[key], out, level + 1, true);
            out += ";\n";
        }
        indent(out, level);
        out += '}';
    } else {
        // Numbers and booleans take their text from scalarText; a value it cannot render prints as
        // nothing.
        out += scalarText(value).value_or("");
    }
}

}  // namespace

std::string valueDescription(const nlohmann::json& value) {
    std::string out;
    describeValue(value, out, 0, false);
    return out;
}

}  // namespace testshop
