/*
 * Checks that colour texts and packed integer values turn into the expected RGBA components, or
 * into no colour at all. Each text case runs through colorWithString and is compared component by
 * component within 1e-6, with the input text shown on any failure.
 */
#include <gtest/gtest.h>

#include <optional>

#include "QXControls/Categories/UIColor/UIColor+Expanded.h"

namespace {

// Components are on the 0 to 1 scale that UIColor reports.
struct ExpectedRGBA {
    double r, g, b, a;
};

// An empty `expected` means the text must give a null colour.
struct ColorCase {
    const char* text;
    std::optional<ExpectedRGBA> expected;
};

// The trace labels any failure with the input, because all cases share one loop.
void expectColor(const std::shared_ptr<UIColor>& color, const std::optional<ExpectedRGBA>& expected, const std::string& what) {
    SCOPED_TRACE(what);
    if (!expected) {
        EXPECT_EQ(color, nullptr);
        return;
    }
    ASSERT_NE(color, nullptr);
    EXPECT_NEAR(color->red(), expected->r, 1e-6);
    EXPECT_NEAR(color->green(), expected->g, 1e-6);
    EXPECT_NEAR(color->blue(), expected->b, 1e-6);
    EXPECT_NEAR(color->alpha(), expected->a, 1e-6);
}

}  // namespace

TEST(ColorExpanded, ColourTexts) {
    // The named light grey has each channel at 2/3, about 0.667.
    const double lightGray = 2.0 / 3;
    // A single space separates an optional alpha from the colour. Short hex expands each digit,
    // surrounding blanks are trimmed, names ignore case, and a zero alpha byte in the 0x form
    // still reads as opaque.
    const ColorCase cases[] = {
        {"#f00", ExpectedRGBA{1, 0, 0, 1}},
        {"#f00 0.5", ExpectedRGBA{1, 0, 0, 0.5}},
        {"#ff0000 0.5", ExpectedRGBA{1, 0, 0, 0.5}},
        {"  #00FF00\t", ExpectedRGBA{0, 1, 0, 1}},
        {"0x80ff0000", ExpectedRGBA{1, 0, 0, 128 / 255.0}},
        {"0x00ff0000", ExpectedRGBA{1, 0, 0, 1}},
        {"0Xff0000 0.5", ExpectedRGBA{1, 0, 0, 1}},  // the 0x forms ignore a trailing alpha
        {"rgb(255, 128, 0)", ExpectedRGBA{1, 128 / 255.0, 0, 1}},
        {"rgb(#00f)", ExpectedRGBA{0, 0, 1, 1}},  // not three parts: the inside is a colour text
        {"rgb()", std::nullopt},
        {"rgb(1,2)", std::nullopt},
        {"RGB(1,2,3)", std::nullopt},  // the rgb form is case-sensitive
        {" LightGray ", ExpectedRGBA{lightGray, lightGray, lightGray, 1}},
        {"lightgrey", std::nullopt},
        {"red 0.25", ExpectedRGBA{1, 0, 0, 0.25}},
        {"transparent", ExpectedRGBA{0, 0, 0, 0}},
        {"Clear 0.4", ExpectedRGBA{0, 0, 0, 0.4}},
        {"#12345", std::nullopt},
        {"0xfff", std::nullopt},
        {"#fff 0.5 more", ExpectedRGBA{1, 1, 1, 1}},  // three parts: the alpha stays 1
        {"#fff  0.5", ExpectedRGBA{1, 1, 1, 1}},       // two blanks leave an empty part between them
        {"#zzz", ExpectedRGBA{0, 0, 0, 1}},            // no hex digits read as 0
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"chartreuse", std::nullopt},
    };
    for (const auto& c : cases) expectColor(colorWithString(c.text), c.expected, c.text);
}

TEST(ColorExpanded, PackedValues) {
    // A top byte of 0 reads as opaque; a nonzero top byte becomes alpha, e.g. 0x40 is 64/255. An
    // explicit alpha replaces the top byte, so 0xff112233 with 0.5 keeps only the low 24 bits for
    // RGB.
    expectColor(fromHexValue(0x00336699), ExpectedRGBA{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1}, "no alpha byte is opaque");
    expectColor(fromHexValue(0x40000000), ExpectedRGBA{0, 0, 0, 0x40 / 255.0}, "alpha byte");
    expectColor(fromHexValue(0xff112233, 0.5), ExpectedRGBA{0x11 / 255.0, 0x22 / 255.0, 0x33 / 255.0, 0.5}, "bits above 23 ignored");
    // Short values scale each nibble by 15, so 0x8 becomes 8/15.
    expectColor(fromShortHexValue(0xf80), ExpectedRGBA{1, 8 / 15.0, 0, 1}, "short");
    expectColor(fromShortHexValue(0x00f, 0.2), ExpectedRGBA{0, 0, 1, 0.2}, "short with alpha");
}
