/*
 * Renders a sample shop page in a headless host, takes a screenshot and compares it with a stored
 * PNG. The comparison allows a per-channel tolerance and a small share of differing pixels, so
 * slight antialiasing differences pass. Setting the update variable writes the new screenshot over
 * the stored image before it is loaded, so that run compares the image with itself. When the share
 * is too large, this run's screenshot is written to the host's data folder for inspection.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>

#include "host/HeadlessHost.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Turns 0–255 components into the 0–1 range the colour factory takes, always fully opaque.
std::shared_ptr<UIColor> rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

// Every label made here uses the system font at the given size.
std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, CGFloat size, std::shared_ptr<UIColor> color) {
    auto view = std::make_shared<UILabel>(frame);
    view->setText(text);
    view->setFont(UIFont::systemFontOfSize(size));
    view->setTextColor(std::move(color));
    return view;
}

// A page shaped like the shop's "my" tab: bar, profile head, goods rows, a button.
void buildSampleScreen(UIView& root) {
    root.setBackgroundColor(rgb(245, 246, 247));
    auto bar = std::make_shared<UIView>(CGRect{{0, 0}, {375, 64}});
    bar->setBackgroundColor(rgb(239, 46, 42));
    auto title = label({{0, 20}, {375, 44}}, "我的", 18, UIColor::whiteColor());
    title->setTextAlignment(NSTextAlignmentCenter);
    bar->addSubview(title);
    root.addSubview(bar);

    auto avatar = std::make_shared<UIImageView>(UIImage::imageNamed("默认头像"));
    avatar->setFrame({{20, 80}, {60, 60}});
    // A corner radius of half the 60-point side, together with clipping, draws the avatar as a
    // circle.
    avatar->layer()->setCornerRadius(30);
    avatar->setClipsToBounds(true);
    root.addSubview(avatar);
    root.addSubview(label({{95, 88}, {260, 22}}, "欢迎回来，张小明", 17, UIColor::blackColor()));
    root.addSubview(label({{95, 114}, {260, 18}}, "积分 1,280 · 优惠券 3 张", 13, UIColor::grayColor()));

    const char* names[] = {"进口牛奶 1L×12 盒 整箱装", "有机大米 5kg 东北五常", "手工饺子 猪肉白菜馅 1kg"};
    for (int i = 0; i < 3; ++i) {
        // Rows step 80 points but are only 79 tall, so a one-point strip of the root's grey shows
        // between them. Row 0 covers 160 to 239, and row 1 starts at 240.
        auto row = std::make_shared<UIView>(CGRect{{0, 160.0 + i * 80}, {375, 79}});
        row->setBackgroundColor(UIColor::whiteColor());
        auto name = label({{15, 10}, {345, 40}}, names[i], 15, UIColor::blackColor());
        name->setNumberOfLines(2);
        row->addSubview(name);
        auto price = std::make_shared<UILabel>(CGRect{{15, 52}, {200, 20}});
        NSMutableAttributedString text("¥59.90  ¥89.00", {.font = UIFont::systemFontOfSize(13), .foregroundColor = UIColor::grayColor()});
        // The first six characters, the current price, become bold and red at 16 points.
        text.addAttributes({.font = UIFont::boldSystemFontOfSize(16), .foregroundColor = rgb(239, 46, 42)}, NSMakeRange(0, 6));
        // Starting at 8 skips the two spaces, so the strike runs through the six characters of the
        // old price.
        text.addAttributes({.strikethroughStyle = NSUnderlineStyleSingle}, NSMakeRange(8, 6));
        price->setAttributedText(std::make_shared<NSMutableAttributedString>(text));
        row->addSubview(price);
        root.addSubview(row);
    }

    auto logout = std::make_shared<UIButton>(CGRect{{20, 420}, {335, 44}});
    logout->setBackgroundColor(UIColor::whiteColor());
    logout->setTitle("退出登录");
    logout->setTitleColor(rgb(239, 46, 42));
    logout->layer()->setCornerRadius(6);
    logout->layer()->setBorderWidth(1);
    logout->layer()->setBorderColor(rgb(220, 220, 220));
    root.addSubview(logout);
}

// The share of pixels whose channels differ by more than the tolerance.
double differingShare(const std::shared_ptr<UIImage>& a, const std::shared_ptr<UIImage>& b, int tolerance) {
    // Flushes before the raw pixel data is read, so any drawing still pending is in memory.
    cairo_surface_flush(a->surface());
    cairo_surface_flush(b->surface());
    // Both images are read with `a`'s size; the caller has already checked that the sizes match.
    int width = a->pixelWidth(), height = a->pixelHeight(), differing = 0;
    for (int y = 0; y < height; ++y) {
        auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a->surface()) + y * cairo_image_surface_get_stride(a->surface()));
        auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b->surface()) + y * cairo_image_surface_get_stride(b->surface()));
        for (int x = 0; x < width; ++x) {
            // Steps through the four 8-bit channels of each 32-bit pixel. The break counts a pixel
            // once, however many of its channels differ.
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((ra[x] >> shift) & 0xff) - int((rb[x] >> shift) & 0xff)) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    // For 750 × 1334 = 1,000,500 pixels, the 0.002 limit below allows about 2,001 differing
    // pixels.
    return double(differing) / (width * height);
}

TEST(GoldenScreenTest, SampleScreenMatchesTheStoredImage) {
    HeadlessHost host({.resourceFolder = VELMORA_TEST_DATA_DIR});  // holds no avatar: a placeholder shows
    buildSampleScreen(*host.window());
    auto shot = host.screenshot();
    ASSERT_NE(shot, nullptr);
    // 750 × 1334 pixels is the 375 × 667-point window at 2 pixels a point.
    ASSERT_EQ(shot->pixelWidth(), 750);
    ASSERT_EQ(shot->pixelHeight(), 1334);

    const std::string golden = VELMORA_TEST_DATA_DIR "/sample_screen.png";
    // Regenerate after an intended change of drawing: VELMORA_UPDATE_GOLDEN=1.
    if (std::getenv("VELMORA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(host.writeScreenshot(golden));
    }
    auto expected = UIImage::imageWithContentsOfFile(golden);
    ASSERT_NE(expected, nullptr) << "no golden image at " << golden;
    ASSERT_EQ(expected->pixelWidth(), shot->pixelWidth());
    ASSERT_EQ(expected->pixelHeight(), shot->pixelHeight());
    // A channel may differ by up to 48 of 255 before its pixel counts as different.
    double share = differingShare(shot, expected, 48);
    // The screenshot is written only when the comparison fails.
    if (share > 0.002) host.writeScreenshot(host.dataFolder() + "/sample_screen.png");
    EXPECT_LE(share, 0.002) << "differs from the golden image; this run's screen is in " << host.dataFolder();
}

}  // namespace
