/*
 * Tests the device-orientation helpers, the font helpers and the self-sizing label. The
 * orientation cases set the shared current device and reset it afterwards, and the font tests
 * catch log output through a swapped log sink. Together they check angles, names, TrueType loading
 * with its logged fallbacks, and how labels size their frame or shrink their font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "QXControls/Categories/UIDevice/UIDevice+Orientation.h"
#include "QXControls/Categories/UIFont/UIFont+Dynamic.h"
#include "QXControls/Categories/UIFont/UIFont+TTF.h"
#include "QXControls/Categories/UILabel/UILabel+ESAdjustableLabel.h"
#include "foundation/Log.h"
#include "uikit/UIScreen.h"
#include "uikit/graphics/NSStringDrawing.h"

namespace {

constexpr double kPi = std::numbers::pi;

// All cases share UIDevice::currentDevice, so TearDown resets it to keep a set orientation from
// leaking into later tests.
class DeviceOrientation : public ::testing::Test {
protected:
    void TearDown() override { device->reset(); }
    std::shared_ptr<UIDevice> device = UIDevice::currentDevice();
};

// Collects every log line in `lines`; TearDown installs an empty sink so later tests do not write
// into a dead fixture.
class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { setLogSink({}); }
    std::vector<std::string> lines;
};
using FontCategories = LogCapture;

}  // namespace

// Unknown, face up and face down all act like portrait for the angle and the interface
// orientation, yet count as neither landscape nor portrait. Device landscape left maps to
// interface landscape right at -pi/2, and device landscape right to interface landscape left at
// pi/2.
TEST_F(DeviceOrientation, EachOrientation) {
    struct Case {
        long orientation;
        double angle;
        UIInterfaceOrientation interface;
        bool landscape, portrait;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, UIInterfaceOrientationPortrait, false, false, "Unknown"},
        {1, 0, UIInterfaceOrientationPortrait, false, true, "Portrait"},
        {2, kPi, UIInterfaceOrientationPortraitUpsideDown, false, true, "Portrait Upside Down"},
        {3, -kPi / 2, UIInterfaceOrientationLandscapeRight, true, false, "Landscape Left"},
        {4, kPi / 2, UIInterfaceOrientationLandscapeLeft, true, false, "Landscape Right"},
        {5, 0, UIInterfaceOrientationPortrait, false, false, "Face Up"},
        {6, 0, UIInterfaceOrientationPortrait, false, false, "Face Down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->setOrientation(static_cast<UIDeviceOrientation>(c.orientation));
        EXPECT_DOUBLE_EQ(orientationAngle(*device), c.angle);
        EXPECT_EQ(acceleratorBasedOrientation(*device), c.interface);
        EXPECT_EQ(isLandscape(*device), c.landscape);
        EXPECT_EQ(isPortrait(*device), c.portrait);
        EXPECT_EQ(orientationString(*device), c.name);
    }
    // Raw values outside 0 to 6 have no name.
    EXPECT_EQ(orientationString(static_cast<UIDeviceOrientation>(7)), std::nullopt);
    EXPECT_EQ(orientationString(static_cast<UIDeviceOrientation>(-1)), std::nullopt);
}

// The expected results are the device angle minus the reference angle. LandscapeRight (pi/2)
// against Portrait (0) gives pi/2. UpsideDown (pi) against LandscapeLeft (-pi/2) gives 3pi/2,
// which comes back as -pi/2. LandscapeLeft against UpsideDown keeps -3pi/2.
TEST_F(DeviceOrientation, AngleRelativeToAReference) {
    struct Case {
        UIDeviceOrientation device, reference;
        double expected;
    };
    const Case cases[] = {
        {UIDeviceOrientationLandscapeRight, UIDeviceOrientationPortraitUpsideDown, -kPi / 2},
        {UIDeviceOrientationLandscapeLeft, UIDeviceOrientationPortraitUpsideDown, -3 * kPi / 2},
        {UIDeviceOrientationPortraitUpsideDown, UIDeviceOrientationLandscapeLeft, -kPi / 2},  // 3pi/2 brought back
        {UIDeviceOrientationLandscapeRight, UIDeviceOrientationPortrait, kPi / 2},
        {UIDeviceOrientationFaceUp, UIDeviceOrientationFaceDown, 0},
    };
    for (const auto& c : cases) {
        device->setOrientation(c.device);
        EXPECT_NEAR(orientationAngleRelativeToOrientation(*device, c.reference), c.expected, 1e-12)
            << c.device << " against " << c.reference;
    }
}

// Kerning for size 20 is 1.2. The body style gives 17 points, or 31 at scale 2. Adjusting a
// 10-point font by 1.5 gives 18, and the font keeps its family.
TEST_F(FontCategories, SizesForTextStylesAndKerning) {
    EXPECT_DOUBLE_EQ(kerningValueForSize(20), 1.2);
    auto body = preferredFontForTextStyle("UICTFontTextStyleBody", "DejaVu Sans");
    EXPECT_DOUBLE_EQ(body->pointSize(), 17);
    EXPECT_EQ(body->familyName(), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(preferredFontForTextStyle("UICTFontTextStyleBody", "DejaVu Sans", 2)->pointSize(), 31);
    auto adjusted = adjustFontForTextStyle(*UIFont::fontWithName("DejaVu Sans", 10), "UICTFontTextStyleBody", 1.5);
    EXPECT_DOUBLE_EQ(adjusted->pointSize(), 18);
    EXPECT_EQ(adjusted->familyName(), "DejaVu Sans");
}

// The system family name must appear as its own line, followed by an indented face line starting
// with two blanks.
TEST_F(FontCategories, PrintFontNamesListsFamiliesWithTheirFaces) {
    printFontNames();
    auto family = std::find(lines.begin(), lines.end(), std::string(UIFont::kSystemFamily));
    ASSERT_NE(family, lines.end());
    ASSERT_NE(family + 1, lines.end());
    EXPECT_TRUE((family + 1)->starts_with("  "));
}

// The family name comes from the file, and the point size is the one requested. Loading by path or
// by file URL must log nothing.
TEST_F(FontCategories, TrueTypeFiles) {
    const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(ttf));
    auto font = fontWithTTFAtPath(ttf, 21);
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    EXPECT_EQ(font->pointSize(), 21);
    EXPECT_EQ(fontWithTTFAtURL(NSURL::URLWithString("file://" + ttf), 9)->familyName(), "DejaVu Sans");
    EXPECT_TRUE(lines.empty());

    struct Failure {
        std::shared_ptr<NSURL> url;
        std::string message;
    };
    // A non-file scheme and a null URL both give the local-paths message, and a missing file gives
    // a not-found message with the quoted path. Every failure falls back to the system font at the
    // requested size and logs exactly one line.
    const Failure failures[] = {
        {NSURL::URLWithString("https://example.com/font.ttf"), "TTF files may only be loaded from local file paths."},
        {NSURL::URLWithString("file:///no/such/font.ttf"), "The font at: \"/no/such/font.ttf\" was not found."},
        {nullptr, "TTF files may only be loaded from local file paths."},
    };
    for (const auto& f : failures) {
        lines.clear();
        auto fallback = fontWithTTFAtURL(f.url, 13);
        EXPECT_TRUE(fallback->isSystemFont());
        EXPECT_EQ(fallback->pointSize(), 13);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with(f.message)) << lines[0];
    }
    // The remote-URL message carries further guidance after its first sentence, inside the same
    // log line.
    lines.clear();
    fontWithTTFAtURL(NSURL::URLWithString("http://example.com/a.ttf"), 13);
    EXPECT_NE(lines.at(0).find("\n\nIf, however, the provided URL is indeed a reference to a local file.\n\n1. Ensure"),
              std::string::npos);
}

// A 400-character word forces wrapping. The label must turn multi-line, keep its font and origin,
// and take a width between half of and all of the screen width less 40.
TEST(AdjustableLabel, TakesTheSizeOfItsText) {
    const std::string text(400, 'x');
    auto label = std::make_shared<UILabel>(CGRectMake(10, 20, 50, 10));
    label->setText("word " + text);
    label->setFont(UIFont::systemFontOfSize(14));
    adjustLabel(*label);
    CGFloat width = UIScreen::mainScreen()->bounds().size.width - 40;
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->font()->pointSize(), 14);
    EXPECT_EQ(label->frame().origin, CGPointMake(10, 20));
    EXPECT_LE(label->frame().size.width, width);
    EXPECT_GT(label->frame().size.width, width / 2);
    // Measures one line in the label's own font, so "more than three lines" holds at any font
    // metrics.
    CGFloat oneLine = boundingRectWithSize("x", CGSizeMake(1000, 1000), NSStringDrawingUsesLineFragmentOrigin, {label->font()}).size.height;
    EXPECT_GT(label->frame().size.height, 3 * oneLine);
}

// A maximum height of 1 never fits, so the font shrinks down to the minimum of 10. A starting size
// of 9, already below the minimum of 12, is kept, and a 1000-point height fits at once, keeping
// 16.
TEST(AdjustableLabel, ShrinksTheFontToFitTheHeight) {
    struct Case {
        const char* what;
        CGFloat maxHeight;
        int minimumFontSize;
        CGFloat startSize;
        CGFloat expectedSize;
    };
    const Case cases[] = {
        {"no height is enough: stops at the minimum", 1, 10, 16, 10},
        {"a start below the minimum is tried alone", 1, 12, 9, 9},
        {"fits at once", 1000, 8, 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto label = std::make_shared<UILabel>();
        label->setText("一段需要换行的很长的文字 a long text that wraps over several lines");
        label->setFont(UIFont::systemFontOfSize(c.startSize));
        adjustLabelToMaximumSize(*label, CGSizeMake(120, c.maxHeight), c.minimumFontSize);
        EXPECT_EQ(label->font()->pointSize(), c.expectedSize);
    }
}

// Short text alone would give a small frame, so the minimum size of 150 x 60 sets the frame.
TEST(AdjustableLabel, MinimumSizeRaisesTheFrame) {
    auto label = std::make_shared<UILabel>();
    label->setText("hi");
    adjustLabelToMaximumSize(*label, CGSizeMake(200, 100), CGSizeMake(150, 60), 12);
    EXPECT_EQ(label->frame().size, CGSizeMake(150, 60));
}
