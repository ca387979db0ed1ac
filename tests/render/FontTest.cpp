/*
 * Checks how fonts resolve. The system font always maps to one family whose face names end in
 * either Regular or Bold. Sizes that are not positive or finite become the system size. Unknown
 * names fall back to the system font but keep the weight their name asks for. Faces can also be
 * loaded from font files, and line metrics grow linearly with point size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "uikit/graphics/UIFont.h"

namespace {

TEST(FontTest, SystemFontIsThePinnedFaceAtEveryWeight) {
    struct Case {
        UIFontWeight weight;
        const char* nameEnd;
    } cases[] = {{UIFontWeightRegular, "Regular"}, {UIFontWeightLight, "Regular"}, {UIFontWeightSemibold, "Bold"},
                 {UIFontWeightBold, "Bold"}, {UIFontWeightBlack, "Bold"}};
    // Light collapses to the Regular face, and Semibold and Black to the Bold one, so five weights
    // give two faces.
    for (auto c : cases) {
        auto font = UIFont::systemFontOfSizeWeight(15, c.weight);
        EXPECT_EQ(font->familyName(), "Noto Sans CJK SC");
        EXPECT_TRUE(font->fontName().ends_with(c.nameEnd)) << font->fontName();
        EXPECT_EQ(font->pointSize(), 15);
    }
    EXPECT_EQ(UIFont::boldSystemFontOfSize(16)->weight(), UIFontWeightBold);
}

TEST(FontTest, BadSizesBecomeTheSystemSize) {
    // Zero, a negative size, NaN and infinity all take the system size, both for the system font
    // and for a named family.
    for (CGFloat size : {0.0, -3.0, double(NAN), double(INFINITY)}) {
        EXPECT_EQ(UIFont::systemFontOfSize(size)->pointSize(), UIFont::systemFontSize());
        EXPECT_EQ(UIFont::fontWithName("DejaVu Sans", size)->pointSize(), UIFont::systemFontSize());
    }
}

TEST(FontTest, NamedFontsResolveOrFallBackKeepingTheirWeight) {
    auto dejavu = UIFont::fontWithName("DejaVuSans-Bold", 12);
    EXPECT_EQ(dejavu->familyName(), "DejaVu Sans");
    EXPECT_EQ(dejavu->weight(), UIFontWeightBold);

    auto family = UIFont::fontWithName("DejaVu Sans", 12);
    EXPECT_EQ(family->familyName(), "DejaVu Sans");
    EXPECT_EQ(family->weight(), UIFontWeightRegular);

    // The name's -Bold suffix still sets the weight when the face itself is unknown, and the size
    // asked for is kept.
    auto unknown = UIFont::fontWithName("NoSuchFace-Bold", 13);
    EXPECT_TRUE(unknown->isSystemFont());
    EXPECT_EQ(unknown->weight(), UIFontWeightBold);
    EXPECT_EQ(unknown->pointSize(), 13);

    // The boards' title face, which this system lacks, becomes a typewriter face too.
    auto title = UIFont::fontWithName("AmericanTypewriter", 18);
    EXPECT_EQ(title->familyName(), "Courier Prime");
    EXPECT_FALSE(title->isSystemFont());

    // A font's own name gives the same face back.
    auto system = UIFont::boldSystemFontOfSize(11);
    // A font's own name fed back into the lookup gives the same family and weight.
    auto again = UIFont::fontWithName(system->fontName(), 11);
    EXPECT_EQ(again->familyName(), system->familyName());
    EXPECT_EQ(again->weight(), system->weight());
}

TEST(FontTest, FontFilesAddFacesAndBadFilesGiveNothing) {
    EXPECT_EQ(UIFont::fontWithFile("/no/such/font.ttf", 12), nullptr);
    // An existing file that is not a font also gives null, not only a missing path.
    EXPECT_EQ(UIFont::fontWithFile(VELMORA_SOURCE_DIR "/CMakeLists.txt", 12), nullptr);
    auto font = UIFont::fontWithFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf", 20);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    EXPECT_TRUE(font->isItalic());
    EXPECT_EQ(font->pointSize(), 20);
}

TEST(FontTest, MetricsScaleWithSize) {
    auto small = UIFont::systemFontOfSize(10), large = UIFont::systemFontOfSize(20);
    // The line height is larger than the point size, so there is room between lines.
    EXPECT_GT(small->lineHeight(), 10);
    // Doubling the size from 10 to 20 doubles the line height, to within 0.01.
    EXPECT_NEAR(large->lineHeight(), 2 * small->lineHeight(), 0.01);
    EXPECT_GT(small->ascender(), 0);
    EXPECT_LT(small->descender(), 0);
    // The descender is negative, so subtracting it adds its depth. The sum comes within half a
    // point of the line height, which leaves almost no extra line gap.
    EXPECT_NEAR(small->ascender() - small->descender(), small->lineHeight(), 0.5);
}

}  // namespace
