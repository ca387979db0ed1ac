/*
 * Checks text measurement: TextLayout lays a string out in a box of width, line break mode and
 * line limit, and sizeWithFont, boundingRectWithSize and TextMeasure::size are checked against the
 * same glyph widths. TextLayout and TextMeasure each keep a process-wide cache keyed by text, font
 * and box and bounded in bytes, so tests clear the caches first and restore any limits they
 * change.
 */
#include <gtest/gtest.h>

#include "kits/textsize/TextMeasure.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/TextLayout.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

TEST(TextMeasureTest, ChineseGlyphsAreOneEmWide) {
    auto font = UIFont::systemFontOfSize(14);
    CGSize size = TextLayout::make("中文测试", font, {})->size();
    // Four glyphs at one em each: 4 × 14 = 56 points.
    EXPECT_NEAR(size.width, 56, 0.01);
    EXPECT_NEAR(size.height, font->lineHeight(), 0.01);
    // sizeWithFont rounds the height up to whole points; the width is already whole.
    EXPECT_EQ(sizeWithFont("中文测试", font), (CGSize{56, std::ceil(font->lineHeight())}));
}

// 30 glyphs at 14 points take 420 points, so an unbounded box gives one 420-wide line; at 140
// points ten glyphs fit a line, giving three lines, and a line limit of 1 or 2 caps that.
TEST(TextMeasureTest, LinesFollowTheBoxAndTheLineLimit) {
    auto font = UIFont::systemFontOfSize(14);
    const std::string text = "这是一段很长的商品描述文字，用来检查换行和行数限制是否正确。";  // 30 glyphs
    CGFloat line = font->lineHeight();
    struct Case {
        TextBox box;
        int lines;
        CGFloat maxWidth;
    } cases[] = {
        {{}, 1, 420},
        {{140, NSLineBreakByWordWrapping, 0}, 3, 140},
        {{140, NSLineBreakByWordWrapping, 2}, 2, 140},
        {{140, NSLineBreakByTruncatingTail, 1}, 1, 140},
        {{140, NSLineBreakByTruncatingTail, 0}, 3, 140},
        {{140, NSLineBreakByCharWrapping, 1}, 1, 140},
    };
    for (const auto& c : cases) {
        auto layout = TextLayout::make(text, font, c.box);
        EXPECT_EQ(layout->lineCount(), c.lines) << c.box.width << " " << c.box.numberOfLines;
        EXPECT_NEAR(layout->size().height, c.lines * line, 0.5);
        EXPECT_LE(layout->size().width, c.maxWidth + 0.01);
    }
}

// Empty text yields no lines at all rather than one empty line.
TEST(TextMeasureTest, EmptyTextHasNoSize) {
    EXPECT_EQ(TextLayout::make("", UIFont::systemFontOfSize(14), {100})->size(), CGSizeZero);
    EXPECT_EQ(TextLayout::make("", UIFont::systemFontOfSize(14), {100})->lineCount(), 0);
}

TEST(TextMeasureTest, RunsWithLargerFontsMeasureLarger) {
    NSMutableAttributedString price("¥99 ¥129");
    auto plain = TextLayout::make(price, UIFont::systemFontOfSize(12), {})->size();
    price.addAttributes({.font = UIFont::systemFontOfSize(24)}, NSMakeRange(0, 3));
    price.addAttributes({.strikethroughStyle = NSUnderlineStyleSingle}, NSMakeRange(4, 4));
    auto mixed = TextLayout::make(price, UIFont::systemFontOfSize(12), {})->size();
    EXPECT_GT(mixed.width, plain.width);
    EXPECT_GT(mixed.height, plain.height);
}

// Without the line-fragment-origin option the 50-point width is ignored and ten glyphs lie on one
// 140-point line; with it three 14-point glyphs (42 points) fit each line, 3 + 3 + 3 + 1 giving
// four lines.
TEST(TextMeasureTest, BoundingRectWrapsOnlyWithLineFragmentOrigin) {
    NSTextAttributes attrs{.font = UIFont::systemFontOfSize(14)};
    const std::string text = "一二三四五六七八九十";
    CGRect oneLine = boundingRectWithSize(text, {50, 1000}, 0, attrs);
    CGRect wrapped = boundingRectWithSize(text, {50, 1000}, NSStringDrawingUsesLineFragmentOrigin, attrs);
    EXPECT_NEAR(oneLine.size.width, 140, 0.01);
    EXPECT_LE(wrapped.size.width, 50);
    EXPECT_NEAR(wrapped.size.height, 4 * oneLine.size.height, 0.01);  // three glyphs a line
}

// A separately made font of equal size hits the same entry; width 101 and the bold font each miss,
// making three entries.
TEST(TextMeasureTest, LayoutsAreCachedByTextAndBox) {
    TextLayout::clearCache();
    auto font = UIFont::systemFontOfSize(14);
    auto a = TextLayout::make("缓存", font, {100});
    EXPECT_EQ(TextLayout::make("缓存", UIFont::systemFontOfSize(14), {100}), a);
    EXPECT_NE(TextLayout::make("缓存", font, {101}), a);
    EXPECT_NE(TextLayout::make("缓存", UIFont::boldSystemFontOfSize(14), {100}), a);
    EXPECT_EQ(TextLayout::cacheSize(), 3u);
}

}  // namespace

namespace {

// Repeats a numbered phrase, so each number gives a distinct text and a distinct cache key.
std::string numberedText(int number, int repeats) {
    std::string text;
    for (int i = 0; i < repeats; ++i) text += "商品描述 " + std::to_string(number) + " ";
    return text;
}

// Many distinct texts, as a long walk through the lists shows them: both caches stay within
// their byte limits, and what they answer stays right.
TEST(TextMeasureTest, LayoutAndMeasureCachesStayWithinTheirByteLimits) {
    auto font = UIFont::systemFontOfSize(14);
    // Only EXPECT checks follow, so the end is always reached and these limits restored.
    const std::size_t layoutLimit = TextLayout::cacheLimit(), measureLimit = TextMeasure::cacheLimit();
    TextLayout::clearCache();
    TextMeasure::clearCache();
    // Limits small enough that 299 eight-phrase texts overflow both caches and force eviction.
    TextLayout::setCacheLimit(64 << 10);
    TextMeasure::setCacheLimit(16 << 10);

    auto first = TextLayout::make(numberedText(0, 8), font, {200});
    const CGSize firstSize = first->size();
    for (int number = 1; number < 300; ++number) {
        auto layout = TextLayout::make(numberedText(number, 8), font, {200});
        // The recorded cost must count more than the text's own bytes.
        EXPECT_GT(layout->memoryCost(), numberedText(number, 8).size());
        EXPECT_LE(TextLayout::cacheCost(), TextLayout::cacheLimit()) << number;
        CGSize measured = TextMeasure::size(numberedText(number, 8), font, 200);
        // The measuring cache and the layout agree on size for the same text, font and width.
        EXPECT_EQ(measured, layout->size()) << number;
        EXPECT_LE(TextMeasure::cacheCost(), TextMeasure::cacheLimit()) << number;
    }
    // Eviction trims the caches without emptying them.
    EXPECT_GT(TextLayout::cacheSize(), 10u);
    EXPECT_GT(TextMeasure::cacheSize(), 10u);
    // The most recent layout is kept, the first has gone; a layout still held elsewhere
    // keeps its lines.
    auto last = TextLayout::make(numberedText(299, 8), font, {200});
    EXPECT_EQ(TextLayout::make(numberedText(299, 8), font, {200}), last);
    // The first layout was evicted, so make builds a new object, yet the caller's pointer still
    // holds its lines and size.
    EXPECT_NE(TextLayout::make(numberedText(0, 8), font, {200}), first);
    EXPECT_EQ(first->size(), firstSize);

    // A text larger than the whole limit is laid out and kept until the next one.
    auto huge = TextLayout::make(numberedText(1, 2000), font, {200});
    EXPECT_GT(huge->memoryCost(), TextLayout::cacheLimit());
    EXPECT_EQ(TextLayout::make(numberedText(1, 2000), font, {200}), huge);
    TextLayout::make("下一个", font, {200});
    EXPECT_LE(TextLayout::cacheCost(), TextLayout::cacheLimit());

    // Restores the limits for other tests sharing these caches.
    TextLayout::setCacheLimit(layoutLimit);
    TextMeasure::setCacheLimit(measureLimit);
}

}  // namespace
