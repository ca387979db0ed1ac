/*
 * Tests the image helpers: one-pixel colour images, tinting, box blur, the underlying box
 * convolution and screenshots. Pixel values are read through the shared test pixel reader, and a
 * 20 x 10 half-filled shape serves as the input for tint and blur.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "QXControls/Categories/UIImage/UIImage+Blur.h"
#include "QXControls/Categories/UIImage/UIImage+Color.h"
#include "QXControls/Categories/UIImage/UIImage+Screenshot.h"
#include "QXControls/Categories/UIImage/UIImage+Tint.h"
#include "host/HeadlessHost.h"
#include "kits/accelerate/vImage.h"
#include "tests/support/ImagePixels.h"
#include "uikit/UIScreen.h"
#include "uikit/UIView.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

// A 20 x 10 image at scale 1: a grey disc-free square shape on the left half, clear right.
std::shared_ptr<UIImage> halfShape() {
    // Scale 1 makes pixel and point coordinates match, so the grey fills exactly columns 0 to 9.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(20, 10), false, 1);
    auto context = UIGraphicsGetCurrentContext();
    context->setFillColor(UIColor::colorWithWhite(0.5, 1));
    context->fillRect(CGRectMake(0, 0, 10, 10));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// Half alpha reads as about 128, and red stays within 2 of 255, so the pixel reader returns colour
// that is not dimmed by alpha.
TEST(ImageColorTest, OnePixelOfTheColour) {
    auto image = imageWithColor(UIColor::colorWithRed(1, 0, 0, 0.5));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(1, 1));
    EXPECT_EQ(image->scale(), 1);
    RGBA p = pixel(*image, 0, 0);
    EXPECT_NEAR(p.a, 128, 1);
    EXPECT_NEAR(p.r, 255, 2);
}

// The tinted image keeps its point size but is drawn at the screen scale. Pixel reads use the
// tinted image's pixels, so (4,4) must be solid blue inside the shape, while (30,4) is expected
// clear.
TEST(ImageTintTest, TintKeepsTheShapeAtTheScreenScale) {
    auto shape = halfShape();
    auto tinted = imageWithTintColor(*shape, UIColor::blueColor());
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->size(), CGSizeMake(20, 10));
    EXPECT_EQ(tinted->scale(), kUIMainScreenScale);
    EXPECT_EQ(pixel(*tinted, 4, 4), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*tinted, 30, 4).a, 0);  // outside the shape stays clear

    // The gradient tint keeps the shape's alpha and leans towards the tint, with red above green.
    auto shaded = imageWithGradientTintColor(*shape, UIColor::redColor());
    EXPECT_EQ(pixel(*shaded, 4, 4).a, 255);
    EXPECT_GT(pixel(*shaded, 4, 4).r, pixel(*shaded, 4, 4).g);
    EXPECT_EQ(pixel(*shaded, 30, 4).a, 0);
}

// Every case fits blur x 40 with an even result raised by one, e.g. 0.3 gives 12 and then 13.
// Values outside 0 to 1 (2.0, -1) give the same 21 as 0.5.
TEST(ImageBlurTest, KernelSizesAreOdd) {
    struct Case {
        CGFloat blur;
        int kernel;
    } cases[] = {{0, 1}, {0.5, 21}, {1, 41}, {2.0, 21}, {-1, 21}, {0.3, 13}, {0.25, 11}};
    for (auto& c : cases) EXPECT_EQ(blurKernelSize(c.blur), c.kernel) << c.blur;
}

// Alpha is dropped, so the clear right half comes out opaque black even without blurring.
TEST(ImageBlurTest, BlurAveragesNeighboursAndDropsAlpha) {
    auto shape = halfShape();
    // Kernel 1 copies the pixels; the clear half becomes opaque black.
    auto copy = blurredImage(shape, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->scale(), 1);
    EXPECT_EQ(pixel(*copy, 2, 2), pixel(*shape, 2, 2));
    EXPECT_EQ(pixel(*copy, 15, 2), (RGBA{0, 0, 0, 255}));
    // Kernel 5 (blur 0.1 gives 4, made odd): across the edge the grey fades.
    auto blurred = blurredImage(shape, 0.1);
    // With kernel 5, column 10 averages columns 8 to 12: two grey and three black, hence grey x
    // 2/5. Column 2 sees only grey and column 17 only black.
    int grey = pixel(*shape, 2, 2).r;
    EXPECT_EQ(pixel(*blurred, 2, 5).r, grey);
    EXPECT_NEAR(pixel(*blurred, 10, 5).r, grey * 2 / 5, 1);
    EXPECT_EQ(pixel(*blurred, 17, 5).r, 0);
}

// One row of three ARGB pixels with 12 bytes per row. The arguments after the offsets are kernel
// height 1 and width 2 or 3, and an even width is refused.
TEST(ImageBlurTest, BoxConvolutionRefusesEvenKernelsAndExtendsEdges) {
    std::uint8_t src[3 * 4] = {0, 0, 0, 0, 30, 30, 30, 30, 90, 90, 90, 90};
    std::uint8_t dst[3 * 4] = {};
    vImage_Buffer in{src, 1, 3, 12}, out{dst, 1, 3, 12};
    EXPECT_EQ(vImageBoxConvolve_ARGB8888(&in, &out, nullptr, 0, 0, 1, 2, nullptr, kvImageEdgeExtend),
              kvImageInvalidKernelSize);
    ASSERT_EQ(vImageBoxConvolve_ARGB8888(&in, &out, nullptr, 0, 0, 1, 3, nullptr, kvImageEdgeExtend), kvImageNoError);
    // The middle pixel averages 0, 30 and 90 to give 40.
    EXPECT_EQ(dst[0], 10);  // (0 + 0 + 30) / 3, the left edge repeated
    EXPECT_EQ(dst[4], 40);
    EXPECT_EQ(dst[8], 70);  // (30 + 90 + 90) / 3
}

// The red view sits at the window origin, so (20,20) of a screen-sized shot must be red once the
// pending layout has run.
TEST(ScreenshotTest, CapturesTheWindowsOfTheScreen) {
    HeadlessHost host;
    auto red = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    red->setBackgroundColor(UIColor::redColor());
    host.window()->addSubview(red);
    host.runPending();
    auto shot = screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->size(), UIScreen::mainScreen()->bounds().size);
    EXPECT_EQ(pixel(*shot, 20, 20), (RGBA{255, 0, 0, 255}));
}

}  // namespace
