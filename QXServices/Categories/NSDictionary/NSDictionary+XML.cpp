/*
 * Writes a dictionary as flat XML inside <xml>. Each entry becomes one element named by its key,
 * holding the value's description text. The five markup characters are escaped in both keys and
 * values.
 */
#include "QXServices/Categories/NSDictionary/NSDictionary+XML.h"

namespace {

// For example, a key "a<b" is written as "a&lt;b", so it cannot open a tag of its own.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
}

}  // namespace

Value XMLString(const Value& self) {
    if (!self.isDictionary()) return {};
    std::string out = "<xml>";
    for (const auto& [key, value] : self.entries()) {
        out += '<';
        appendEscaped(out, key);
        out += '>';
        appendEscaped(out, value.description());
        out += "</";
        appendEscaped(out, key);
        out += '>';
    }
    out += "</xml>";
    return Value(std::move(out));
}
