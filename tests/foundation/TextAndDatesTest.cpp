/*
 * Tests the text and date helpers. MD5 hex digests are checked in both letter cases and for byte
 * input. The rest covers UTF-16 length and UTF-8 offset conversion, locale collation with zh_CN
 * current, and NSDateFormatter and NSTimeZone formatting, strict parsing and offsets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/DateFormatter.h"
#include "foundation/Locale.h"
#include "foundation/MD5.h"
#include "foundation/UnicodeText.h"

TEST(MD5, KnownVectors) {
    struct Case {
        std::string input;
        const char* lower;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    // Each input is checked three ways: lowercase by default, uppercase when the flag is true, and
    // the Bytes overload matching the string one. The case with an embedded zero shows that the
    // length, not a terminator, bounds the input.
    for (auto& c : cases) {
        EXPECT_EQ(md5Hex(c.input), c.lower) << c.input;
        std::string upper = c.lower;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_EQ(md5Hex(c.input, true), upper);
        EXPECT_EQ(md5Hex(Bytes(c.input.begin(), c.input.end())), c.lower);
    }
}

TEST(UnicodeText, UTF16LengthsAndOffsets) {
    struct Case {
        std::string text;
        std::size_t units;
    } cases[] = {
        {"", 0}, {"abc", 3}, {"¥12", 3}, {"中文", 2}, {"a😀b", 4}, {"\xff" "a", 2},
    };
    // A character outside the basic plane counts as two UTF-16 units and others count as one, so
    // "a😀b" is 4.
    for (auto& c : cases) EXPECT_EQ(utf16Length(c.text), c.units) << c.text;
    std::string price = "¥99 ¥120";
    // ¥ takes two UTF-8 bytes but one UTF-16 unit, so index 1 maps to byte 2. An index past the
    // end clamps to the string's size.
    EXPECT_EQ(utf8OffsetForUTF16Index(price, 1), 2u);
    EXPECT_EQ(utf8OffsetForUTF16Index(price, 100), price.size());
    // Index 2 falls between the halves of the pair, so it maps back to the emoji's start at byte
    // 1. Index 3 lands after its four bytes, at byte 5.
    EXPECT_EQ(utf8OffsetForUTF16Index("a😀b", 2), 1u);  // inside the pair: the character's start
    EXPECT_EQ(utf8OffsetForUTF16Index("a😀b", 3), 5u);
    EXPECT_TRUE(isValidUTF8("中文"));
    EXPECT_FALSE(isValidUTF8("\xe4\xb8"));
}

TEST(Collation, SortsByTheLocale) {
    std::vector<std::string> keys = {"val", "T", "CusNo", "b", "Apple", "apple", "PageNo"};
    // Letters compare case-insensitively first, and on a tie lowercase comes first, so apple
    // precedes Apple.
    std::sort(keys.begin(), keys.end(), LocalizedLess());
    EXPECT_EQ(keys, (std::vector<std::string>{"apple", "Apple", "b", "CusNo", "PageNo", "T", "val"}));
    EXPECT_EQ(localizedCompare("a", "B"), NSComparisonResult::Ascending);
    EXPECT_EQ(localizedCompare("x", "x"), NSComparisonResult::Same);
    // Chinese sorts by pinyin in the Chinese collation.
    EXPECT_EQ(localizedCompare("北京", "上海", "zh_CN"), NSComparisonResult::Ascending);
    EXPECT_EQ(NSLocale::currentLocaleIdentifier(), "zh_CN");
}

TEST(DateFormatter, FormatsAndReadsPatternsInAZone) {
    const double instant = 1462089600;  // 2016-05-01 08:00:00 UTC
    struct Case {
        const char* pattern;
        const char* zone;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "GMT", "2016-05-01 08:00:00"},
        {"yyyy-MM-dd HH:mm:ss", "Asia/Shanghai", "2016-05-01 16:00:00"},
        {"yyyy/MM/dd HH:mm", "GMT-05:00", "2016/05/01 03:00"},
        {"MM-dd HH:mm", "GMT", "05-01 08:00"},
    };
    for (auto& c : cases) {
        // A fresh formatter per case keeps pattern and zone from carrying over. Only patterns with
        // a year are parsed back, since MM-dd alone cannot recover the instant.
        NSDateFormatter f;
        f.setDateFormat(c.pattern);
        f.setTimeZone(NSTimeZone(c.zone));
        EXPECT_EQ(f.stringFromDate(instant), c.text) << c.pattern << " " << c.zone;
        if (std::string(c.pattern).find("yyyy") != std::string::npos) {
            EXPECT_EQ(f.dateFromString(c.text).dateValue(), instant) << c.text;
        }
    }
    NSDateFormatter strict;
    strict.setDateFormat("yyyy-MM-dd");
    strict.setTimeZone(NSTimeZone("GMT"));
    // Parsing is strict: an impossible month or trailing text gives absent rather than a
    // rolled-over date or a partial match. Formatting a non-date gives empty text.
    EXPECT_TRUE(strict.dateFromString("2016-13-45").isAbsent());
    EXPECT_TRUE(strict.dateFromString("2016-05-01 extra").isAbsent());
    EXPECT_EQ(strict.stringFromDate(Value("not a date")), "");
    EXPECT_EQ(NSTimeZone("Asia/Shanghai").secondsFromGMTForDate(instant), 8 * 3600);
    // A zone built from an offset is named in GMT±hh:mm form. An unknown name still constructs but
    // reports itself as not known.
    EXPECT_EQ(NSTimeZone::timeZoneForSecondsFromGMT(-3600).name(), "GMT-01:00");
    EXPECT_FALSE(NSTimeZone("Nowhere/Special").isKnown());
}
