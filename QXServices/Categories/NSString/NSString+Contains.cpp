/*
 * Text tests over any value: each function first checks that the receiver is a text and otherwise
 * answers false, 0 or nothing. The counting functions walk the text's UTF-16 code units, and the
 * escape resolver hands a quoted copy of the text to the OpenStep string reader.
 */
#include "QXServices/Categories/NSString/NSString+Contains.h"

#include <unicode/unistr.h>

#include "QXServices/Categories/NSString/OpenStepString.h"
#include "QXServices/Categories/NSString/UTF16Units.h"

namespace {

// The search resumes just past the inserted text, so a replacement that itself contains the
// pattern is not scanned again.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

bool isContainChinese(const Value& self) {
    if (!self.isText()) return false;
    for (char16_t unit : utf16Units(self.text())) {
        bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        if (unit >= 0x0800 && !surrogate) return true;
    }
    return false;
}

bool isContainBlank(const Value& self) {
    return self.isText() && self.text().find(' ') != std::string::npos;
}

Value makeUnicodeToString(const Value& self) {
    if (!self.isText()) return {};
    std::string quoted = self.text();
    // The reader is given the escapes in the \U form, and embedded quotes are escaped so they
    // cannot close the quoted string early.
    replaceAll(quoted, "\\u", "\\U");
    replaceAll(quoted, "\"", "\\\"");
    quoted = "\"" + quoted + "\"";
    auto read = readOpenStepQuotedString(quoted);
    if (!read) return {};
    replaceAll(*read, "\\r\\n", "\n");
    return Value(std::move(*read));
}

bool containsCharacterSet(const Value& self, const icu::UnicodeSet& set) {
    if (!self.isText()) return false;
    auto text = icu::UnicodeString::fromUTF8(self.text());
    return set.containsSome(text);
}

bool containsaString(const Value& self, const Value& text) {
    if (!self.isText() || !text.isText() || text.text().empty()) return false;
    return self.text().find(text.text()) != std::string::npos;
}

bool is(const Value& self, const Value& text) {
    return self.isText() && text.isText() && self.text() == text.text();
}

bool isNot(const Value& self, const Value& text) {
    return self.isText() && !is(self, text);
}

std::int32_t wordsCount(const Value& self) {
    if (!self.isText()) return 0;
    std::int64_t blanks = 0, ascii = 0, others = 0;
    for (char16_t unit : utf16Units(self.text())) {
        if (unit == u' ' || unit == u'\t')
            ++blanks;
        else if (unit < 128)
            ++ascii;
        else
            ++others;
    }
    if (ascii == 0 && others == 0) return 0;
    // Example: "ab c" has 3 ASCII characters and 1 blank, giving (3+1+1)/2 = 2; two non-ASCII
    // characters, a blank and "ab" give 2 + (2+1+1)/2 = 4.
    return static_cast<std::int32_t>(others + (ascii + blanks + 1) / 2);
}
