/*
 * Tests NSMutableAttributedString. Attribute ranges count UTF-16 units, while runs hold byte
 * offsets into the UTF-8 string. Out-of-range edits are cut or dropped, and edits must keep the
 * runs covering the whole text.
 */
#include <gtest/gtest.h>

#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/UIColor.h"

namespace {

TEST(AttributedStringTest, RangesCountUtf16Units) {
    NSMutableAttributedString text("a价😀b");  // 1 + 1 + 2 + 1 units
    EXPECT_EQ(text.length(), 5u);
    auto red = UIColor::redColor();
    // Units 1 to 3 are the character and both units of the emoji. So the red run ends just before
    // b and splits the text into three runs.
    text.addAttributes({.foregroundColor = red}, NSMakeRange(1, 3));
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.string().substr(text.runs()[1].begin, text.runs()[1].end - text.runs()[1].begin), "价😀");
    EXPECT_EQ(text.attributesAtIndex(4).foregroundColor, nullptr);
    EXPECT_EQ(text.attributesAtIndex(2).foregroundColor, red);
}

TEST(AttributedStringTest, OutOfRangeEditsAreCutOrIgnored) {
    NSMutableAttributedString text("原价");
    // A range past the end is cut at the text's two units, and a range starting past the end
    // changes nothing.
    text.addAttributes({.strikethroughStyle = 1}, NSMakeRange(1, 100));
    EXPECT_EQ(text.attributesAtIndex(1).strikethroughStyle, 1);
    text.addAttributes({.strikethroughStyle = 2}, NSMakeRange(50, 1));
    EXPECT_EQ(text.runs().size(), 2u);
    // A substring range wholly outside the text gives an empty string.
    EXPECT_EQ(text.attributedSubstringFromRange(NSMakeRange(7, 3))->string(), "");
}

TEST(AttributedStringTest, EditsKeepRunsInStep) {
    NSMutableAttributedString text("¥99");
    text.addAttributes({.foregroundColor = UIColor::redColor()}, NSMakeRange(0, 1));
    text.replaceCharactersInRange(NSMakeRange(1, 2), "128");
    EXPECT_EQ(text.string(), "¥128");
    text.appendAttributedString(NSAttributedString(" 起", {.strikethroughStyle = 1}));
    EXPECT_EQ(text.string(), "¥128 起");
    EXPECT_NE(text.attributesAtIndex(0).foregroundColor, nullptr);
    // Unit 5 is 起, after ¥, 1, 2, 8 and the space, so it carries the appended strikethrough.
    EXPECT_EQ(text.attributesAtIndex(5).strikethroughStyle, 1);
    EXPECT_EQ(text.runs().back().end, text.string().size());
}

}  // namespace
