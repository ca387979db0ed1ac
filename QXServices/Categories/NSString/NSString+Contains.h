#pragma once
// Tests on text. The receiver is any value: only a text answers; anything else,
// the absent value included, gives nothing, 0 or false, as a message to nothing does.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <cstdint>

#include <unicode/uniset.h>

#include "foundation/Value.h"

// Some UTF-16 code unit of the text lies between U+0800 and U+FFFF (three UTF-8 bytes
// on its own). Surrogate halves have no UTF-8 form alone and do not count.
bool isContainChinese(const Value& self);
// The text contains a space (U+0020); tabs and other white space do not count.
bool isContainBlank(const Value& self);
// Backslash-u escapes (and the other escapes of a quoted property-list string)
// resolved; nothing when the text cannot be read that way.
Value makeUnicodeToString(const Value& self);
bool containsCharacterSet(const Value& self, const icu::UnicodeSet& set);
// The text occurs, case and accents significant. An absent or empty argument is never found.
bool containsaString(const Value& self, const Value& text);
// Equal code unit by code unit; false for an absent receiver or argument.
bool is(const Value& self, const Value& text);
// The negation of is(), except that an absent receiver still answers false.
bool isNot(const Value& self, const Value& text);
// Chinese characters count 1, two ASCII characters or blanks count 1 (rounded up);
// blanks alone count nothing.
std::int32_t wordsCount(const Value& self);

QXSERVICES_EXPORT_END
