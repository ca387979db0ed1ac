#include <gtest/gtest.h>

#include "QXServices/Categories/NSString/NSString+Contains.h"

TEST(StringContains, EqualityAnswersFalseForMissingTexts) {
    struct Case {
        Value self, other;
        bool is, isNot;
    } cases[] = {
        {"ok", "ok", true, false},
        {"ok", "OK", false, true},
        {"中文", "中文", true, false},
        {"ok", Value(), false, true},  // absent argument
        {Value(), "ok", false, false},  // absent receiver: both false
        {Value(), Value(), false, false},
        {"200", 200, false, true},  // a number is not a text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is(c.self, c.other), c.is) << c.self.description() << " vs " << c.other.description();
        EXPECT_EQ(isNot(c.self, c.other), c.isNot) << c.self.description() << " vs " << c.other.description();
    }
}

TEST(StringContains, CharacterTests) {
    struct Case {
        Value text;
        bool chinese, blank;
    } cases[] = {
        {"abc", false, false},
        {"a b", false, true},
        {"a\tb", false, false},  // only the space counts as a blank
        {"价格", true, false},
        {"é", false, false},            // U+00E9 takes two UTF-8 bytes
        {"\u0800", true, false},        // the first three-byte character
        {"\U0001F600 x", false, true},  // surrogate halves alone do not count
        {"", false, false},
        {Value(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isContainChinese(c.text), c.chinese) << c.text.description();
        EXPECT_EQ(isContainBlank(c.text), c.blank) << c.text.description();
    }
}

TEST(StringContains, WordsCount) {
    struct Case {
        Value text;
        int count;
    } cases[] = {
        {"", 0}, {"   ", 0}, {"\t\t", 0}, {"abc", 2}, {"ab", 1}, {"中文 ", 3}, {"中 a", 2}, {Value(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(wordsCount(c.text), c.count) << c.text.description();
}

TEST(StringContains, SubstringsAndCharacterSets) {
    EXPECT_TRUE(containsaString("Hello World", "World"));
    EXPECT_FALSE(containsaString("Hello World", "world"));  // case significant
    EXPECT_FALSE(containsaString("resume", "résumé"));      // accents significant
    EXPECT_FALSE(containsaString("abc", Value()));
    EXPECT_FALSE(containsaString("abc", ""));

    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet digits(icu::UnicodeString(u"[0-9]"), status);
    EXPECT_TRUE(containsCharacterSet("order 42", digits));
    EXPECT_FALSE(containsCharacterSet("order", digits));
    EXPECT_FALSE(containsCharacterSet(Value(), digits));
}

TEST(StringContains, UnicodeEscapesResolved) {
    struct Case {
        Value text;
        Value expected;
    } cases[] = {
        {"\\u4e2d\\u6587", "中文"},
        {"\\U4E2D", "中"},
        {"a\\\\r\\\\nb", "a\nb"},                   // written-out \r\n becomes a line feed
        {"say \"hi\"", "say \"hi\""},              // quotes survive
        {"\\ud83d\\ude00", "\U0001F600"},          // a surrogate pair joins
        {"tab\\there", "tab\there"},
        {"plain 文字", "plain 文字"},
        {"ends with \\", Value()},                 // a dangling escape cannot be read
        {"x\\\"y", Value()},                       // an escaped quote ends the string early
        {Value(), Value()},
    };
    for (const auto& c : cases) EXPECT_EQ(makeUnicodeToString(c.text), c.expected) << c.text.description();
}
