#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/Sandbox.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/graphics/TextEngine.h"
#include "uikit/graphics/TextLayout.h"
#include "uikit/graphics/UIFont.h"

namespace {

double widthOf(const std::string& text, const std::shared_ptr<UIFont>& font) {
    TextMeasure::clearCache();
    TextLayout::clearCache();
    return TextMeasure::width(text, font, 1000);
}

// The app starts with its own font configuration (built beside its resources): only the
// faces it draws with, which lay text out exactly as the system's configuration does.
TEST(AppFontsTest, TheAppsConfigurationHoldsOnlyItsFacesAndMeasuresAsTheSystemsDoes) {
    const std::string text = "羊绒围巾 Velmora ￥312.22";
    auto regular = UIFont::systemFontOfSize(15), bold = UIFont::boldSystemFontOfSize(15);
    auto title = UIFont::fontWithName("AmericanTypewriter", 18);
    double widths[] = {widthOf(text, regular), widthOf(text, bold), widthOf(text, title)};

    ASSERT_TRUE(TextEngine::useFontConfiguration(Sandbox::resourcePath() + "/Fonts/fonts.conf"));
    EXPECT_EQ(UIFont::familyNames(), (std::vector<std::string>{"Courier Prime", UIFont::kSystemFamily}));
    EXPECT_EQ(UIFont::fontWithName("AmericanTypewriter", 18)->familyName(), "Courier Prime");
    EXPECT_DOUBLE_EQ(widthOf(text, regular), widths[0]);
    EXPECT_DOUBLE_EQ(widthOf(text, bold), widths[1]);
    EXPECT_DOUBLE_EQ(widthOf(text, title), widths[2]);

    // Back to the system's; a file that cannot be read changes nothing.
    ASSERT_TRUE(TextEngine::useFontConfiguration(""));
    EXPECT_FALSE(TextEngine::useFontConfiguration("/no/such/fonts.conf"));
    auto families = UIFont::familyNames();
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    EXPECT_DOUBLE_EQ(widthOf(text, regular), widths[0]);
}

}  // namespace
