/*
 * Parses one quoted old-style property-list string into UTF-8. It skips the surrounding white
 * space, copies plain bytes straight through, and turns each backslash escape into a UTF-16 unit
 * through slashedUnit. Runs of escaped units are converted to UTF-8 together, whenever a plain
 * character or the closing quote follows them.
 */
#include "QXServices/Categories/NSString/OpenStepString.h"

#include "QXServices/Categories/NSString/UTF16Units.h"

namespace {

bool isOpenStepSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int openStepHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The escape after a backslash at `at`; moves `at` past it.
char16_t slashedUnit(std::string_view text, std::size_t& at) {
    // \U takes as many hex digits as follow, up to four, and with no digits it yields 0; for
    // example, \U00e9 gives 0xE9.
    char c = text[at++];
    switch (c) {
        case 'U': {
            unsigned value = 0;
            for (int digits = 0; digits < 4 && at < text.size() && openStepHexDigit(text[at]) >= 0; ++digits)
                value = value * 16 + static_cast<unsigned>(openStepHexDigit(text[at++]));
            return static_cast<char16_t>(value);
        }
        case 'a': return 0x07;
        case 'b': return 0x08;
        case 'f': return 0x0C;
        case 'n': return 0x0A;
        case 'r': return 0x0D;
        case 't': return 0x09;
        case 'v': return 0x0B;
        default: break;
    }
    // Octal keeps only the low eight bits: \101 gives 0x41, and \777 gives 511 & 0xFF = 0xFF.
    if (c >= '0' && c <= '7') {
        unsigned value = static_cast<unsigned>(c - '0');
        for (int digits = 1; digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++digits)
            value = value * 8 + static_cast<unsigned>(text[at++] - '0');
        return static_cast<char16_t>(value & 0xFF);
    }
    return static_cast<char16_t>(static_cast<unsigned char>(c));
}

}  // namespace

std::optional<std::string> readOpenStepQuotedString(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isOpenStepSpace(text[at])) ++at;
    if (at == text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
    // The closing quote must match this one, so the other kind of quote may appear unescaped
    // inside.
    const char quote = text[at++];

    // Plain runs stay UTF-8; escapes are gathered as UTF-16 so that surrogate pairs
    // written as two \U escapes join into one character.
    std::string out;
    // \UD83D\UDE00 stays here as two units and becomes one four-byte character when flushed. An
    // unpaired surrogate becomes U+FFFD.
    std::u16string escaped;
    auto flushEscaped = [&] {
        out += utf8FromUnits(escaped);
        escaped.clear();
    };
    bool closed = false;
    while (at < text.size()) {
        char c = text[at];
        if (c == quote) {
            ++at;
            closed = true;
            break;
        }
        if (c == '\\') {
            // A backslash as the last character leaves nothing to escape.
            if (++at == text.size()) return std::nullopt;
            escaped += slashedUnit(text, at);
            continue;
        }
        flushEscaped();
        out += c;
        ++at;
    }
    if (!closed) return std::nullopt;
    flushEscaped();
    while (at < text.size() && isOpenStepSpace(text[at])) ++at;
    if (at != text.size()) return std::nullopt;
    return out;
}
