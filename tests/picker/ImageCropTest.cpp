// The crop operation: what part of a picture a rectangle keeps, in pixels.

#include "PickerTestSupport.h"

#include <cmath>
#include <limits>

#include "kits/crop/ImageCrop.h"

// halvesPicture gives a 60 × 40 picture whose columns 0–29 are red and 30–59 blue. The expected
// sizes show rectangles clipped to the picture, negative sizes flipped (origin 60,40 with -10
// covers 50–60), fractional edges widened to whole pixels (29.5 to 30.5 keeps columns 29 and 30),
// and nullptr when nothing overlaps, the area is zero or a coordinate is NaN.
TEST(ImageCropTest, KeepsThePixelsInsideTheRectangle) {
    auto picture = halvesPicture({60, 40});
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        CGRect rect;
        CGSize size;       // zero: nothing left
        std::uint32_t left, right;  // first and last column
    };
    for (const Case& c : {Case{"left half", CGRectMake(0, 0, 30, 40), {30, 40}, kRed, kRed},
                          Case{"across the middle", CGRectMake(20, 10, 20, 20), {20, 20}, kRed, kBlue},
                          Case{"partly outside", CGRectMake(50, 30, 30, 30), {10, 10}, kBlue, kBlue},
                          Case{"negative size", CGRectMake(60, 40, -10, -10), {10, 10}, kBlue, kBlue},
                          Case{"part pixels widen", CGRectMake(29.5, 0, 1, 1), {2, 1}, kRed, kBlue},
                          Case{"outside", CGRectMake(70, 0, 10, 10), {}, 0, 0},
                          Case{"empty", CGRectMake(10, 10, 0, 5), {}, 0, 0},
                          Case{"not a number", CGRectMake(nan, 0, 10, 10), {}, 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto cut = ImageCrop::cropImage(picture, c.rect);
        if (c.size == CGSizeZero) {
            EXPECT_EQ(cut, nullptr);
            continue;
        }
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->size(), c.size);
        EXPECT_EQ(pixelAt(*cut, 0, 0), c.left);
        EXPECT_EQ(pixelAt(*cut, int(c.size.width) - 1, int(c.size.height) - 1), c.right);
    }
    // A null picture gives a null result.
    EXPECT_EQ(ImageCrop::cropImage(nullptr, CGRectMake(0, 0, 1, 1)), nullptr);
}

TEST(ImageCropTest, ARectangleInPointsCutsEveryPixelOfAScaledPicture) {
    // At scale 2 the rectangle's x 10–20 in points covers pixels 20–40, so cut column 9 is picture
    // column 29 (red) and cut column 10 is picture column 30 (blue).
    auto picture = UIImage::imageWithImageScale(halvesPicture({60, 40}), 2);  // 30 x 20 points
    auto cut = ImageCrop::cropImage(picture, CGRectMake(10, 0, 10, 10));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->scale(), 2);
    EXPECT_EQ(cut->size(), CGSizeMake(10, 10));
    EXPECT_EQ(cut->pixelWidth(), 20);
    EXPECT_EQ(pixelAt(*cut, 9, 0), kRed);
    EXPECT_EQ(pixelAt(*cut, 10, 19), kBlue);
}
