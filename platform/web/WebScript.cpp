/*
 * Evaluates the script subset with a recursive-descent reader over one string_view: run reads
 * statements, statement handles the title assignment, expression joins terms with '+', and term
 * reads literals, parentheses, document.title and the alert and confirm calls. pos_ is the single
 * cursor that every reader advances; lineBreakSkipped_ records whether the last blank skip stopped
 * at a line break, which run uses to end statements. Errors are thrown as ScriptError carrying the
 * offset and turned into empty text by webEvaluateScript; host calls made before the error stay
 * done.
 */
#include "web/WebScript.h"

#include <cctype>
#include <optional>
#include <stdexcept>

namespace {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Evaluator {
public:
    Evaluator(std::string_view source, const WebScriptHost& host) : s_(source), host_(host) {}

    std::string run() {
        std::string last;
        for (;;) {
            skipSpaceAndSeparators();
            if (pos_ >= s_.size()) return last;
            last = statement();
            skipSpace(false);
            // A statement must be followed by ';', a line break or the end: "'a' 'b'" fails at the
            // second quote.
            if (pos_ < s_.size() && s_[pos_] != ';' && !lineBreakSkipped_)
                fail("expected ';' or a line break");
        }
    }

private:
    std::string statement() {
        std::size_t start = pos_;
        if (consumeWord("document.title")) {
            skipSpace(false);
            // Requires '=' but not '==', so a comparison is not taken for an assignment.
            if (pos_ < s_.size() && s_[pos_] == '=' && (pos_ + 1 >= s_.size() || s_[pos_ + 1] != '=')) {
                ++pos_;
                std::string title = expression();
                if (host_.setTitle) host_.setTitle(title);
                return title;
            }
        }
        // consumeWord may have moved past blanks and the name, so this rewinds and "document.title
        // + 'x'" is read as an expression.
        pos_ = start;
        return expression();
    }

    std::string expression() {
        std::string value = term();
        for (;;) {
            // Only blanks on the same line are skipped before '+', so a '+' on the next line
            // starts a new statement, while the term after '+' may sit on the next line. Values
            // are text, so 1+2 gives "12".
            skipSpace(false);
            if (pos_ < s_.size() && s_[pos_] == '+') {
                ++pos_;
                value += term();
            } else {
                return value;
            }
        }
    }

    std::string term() {
        skipSpace(true);
        if (pos_ >= s_.size()) fail("expected a value");
        char c = s_[pos_];
        if (c == '"' || c == '\'') return stringLiteral();
        if (std::isdigit(static_cast<unsigned char>(c))) return number();
        if (c == '(') {
            ++pos_;
            std::string value = expression();
            expect(')');
            return value;
        }
        if (consumeWord("document.title")) return host_.title ? host_.title() : std::string();
        // An optional prefix; because "window." ends with '.', consumeWord skips its word-end
        // check.
        consumeWord("window.");
        if (consumeWord("alert")) {
            std::string message = callArgument();
            if (host_.alert) host_.alert(message);
            return {};
        }
        if (consumeWord("confirm")) {
            std::string message = callArgument();
            return host_.confirm && host_.confirm(message) ? "true" : "false";
        }
        fail("unsupported expression");
    }

    std::string callArgument() {
        expect('(');
        // Takes at most one argument; empty parentheses give "" and a second argument fails at
        // expect(')').
        skipSpace(true);
        std::string value;
        if (pos_ < s_.size() && s_[pos_] != ')') value = expression();
        expect(')');
        return value;
    }

    std::string stringLiteral() {
        char quote = s_[pos_++];
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != quote) {
            char c = s_[pos_++];
            if (c == '\n') fail("line break in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end leaves the loop and fails as an unterminated string.
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'u': appendUTF8(out, hexDigits(4)); break;
            case '\n': break;  // a continued line
            default: out += e; break;
            }
        }
        if (pos_ >= s_.size()) fail("unterminated string");
        ++pos_;
        return out;
    }

    // Digits and dots are copied as written, so "007" and "1.2.3" stay unchanged.
    std::string number() {
        std::size_t start = pos_;
        while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // At most four digits give values up to 0xFFFF, so appendUTF8 never needs more than three
    // bytes.
    unsigned hexDigits(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            if (pos_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[pos_]))) fail("bad \\u escape");
            char c = s_[pos_++];
            value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
        }
        return value;
    }

    static void appendUTF8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool consumeWord(std::string_view word) {
        skipSpace(true);
        // Blanks are skipped even when the word does not match, so a caller that tries something
        // else afterwards must rewind.
        if (s_.substr(pos_, word.size()) != word) return false;
        std::size_t end = pos_ + word.size();
        // The word must not run into an identifier character: "alertx(" is not alert.
        bool wordEnds = word.back() == '.' || end >= s_.size() ||
                        !(std::isalnum(static_cast<unsigned char>(s_[end])) || s_[end] == '_' || s_[end] == '$');
        if (!wordEnds) return false;
        pos_ = end;
        return true;
    }

    void expect(char c) {
        skipSpace(true);
        if (pos_ >= s_.size() || s_[pos_] != c) fail(std::string("expected '") + c + "'");
        ++pos_;
    }

    // Skips blanks and comments; line breaks too when `acrossLines`. Records whether a
    // line break was passed, which ends a statement.
    void skipSpace(bool acrossLines) {
        lineBreakSkipped_ = false;
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n') {
                if (!acrossLines) {
                    lineBreakSkipped_ = true;
                    return;
                }
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
                ++pos_;
            } else if (s_.substr(pos_, 2) == "//") {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else if (s_.substr(pos_, 2) == "/*") {
                std::size_t end = s_.find("*/", pos_ + 2);
                pos_ = end == std::string_view::npos ? s_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    void skipSpaceAndSeparators() {
        for (;;) {
            skipSpace(true);
            // Stray separators such as ";;" are empty statements and are skipped.
            if (pos_ < s_.size() && s_[pos_] == ';') {
                ++pos_;
                continue;
            }
            return;
        }
    }

    [[noreturn]] void fail(const std::string& what) {
        throw ScriptError(what + " at offset " + std::to_string(pos_));
    }

    std::string_view s_;
    const WebScriptHost& host_;
    std::size_t pos_ = 0;
    bool lineBreakSkipped_ = false;
};

}  // namespace

std::string webEvaluateScript(std::string_view script, const WebScriptHost& host, std::string* error) {
    try {
        // Only ScriptError is caught; error is written only on failure and left as it was on
        // success.
        return Evaluator(script, host).run();
    } catch (const ScriptError& e) {
        if (error) *error = e.what();
        return {};
    }
}
