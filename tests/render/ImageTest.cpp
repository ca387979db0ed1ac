/*
 * Tests bitmap and vector images and the drawing contexts that make them. `filledImage` draws a
 * solid colour in an offscreen context, and `pixel` reads one raw premultiplied ARGB word at pixel
 * coordinates. The fixture builds a temporary resource folder, named with the process id, that
 * holds an image set and a photo. It points the sandbox's resource path there, then restores the
 * old path and deletes the folder in TearDown. Each image context must be begun, read and ended in
 * that order, as every test here does.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "foundation/Sandbox.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace fs = std::filesystem;

namespace {

// The image has to be taken before the context ends; a scale of 0 means the main screen's scale.
std::shared_ptr<UIImage> filledImage(CGSize size, std::shared_ptr<UIColor> color, CGFloat scale) {
    UIGraphicsBeginImageContextWithOptions(size, false, scale);
    auto ctx = UIGraphicsGetCurrentContext();
    ctx->setFillColor(color);
    ctx->fillRect({{0, 0}, size});
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// Premultiplied ARGB of one pixel.
uint32_t pixel(const std::shared_ptr<UIImage>& image, int x, int y) {
    // Flushes so the pixels read include all finished drawing. `x` and `y` count pixels, not
    // points.
    cairo_surface_flush(image->surface());
    auto* data = cairo_image_surface_get_data(image->surface());
    return reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(image->surface()))[x];
}

class ImageFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs on one machine from sharing a folder.
        folder = fs::temp_directory_path() / ("velmora-images-" + std::to_string(::getpid()));
        fs::create_directories(folder / "Images.xcassets" / "logo.imageset");
        // Written at scale 1, each file is 20 × 10 pixels, which the @2x name turns into a 10 ×
        // 5-point image at scale 2.
        write(folder / "Images.xcassets" / "logo.imageset" / "logo@2x.png", {20, 10}, 1);
        write(folder / "Images.xcassets" / "logo.imageset" / "logo@3x.png", {20, 10}, 1);
        write(folder / "photo.jpg", {8, 4}, 1);
        // Saved so TearDown can put the earlier resource path back.
        previous = Sandbox::resourcePath();
        Sandbox::setResourcePath(folder.string());
    }
    void TearDown() override {
        Sandbox::setResourcePath(previous);
        fs::remove_all(folder);
    }
    static void write(const fs::path& path, CGSize size, CGFloat scale) {
        auto image = filledImage(size, UIColor::blueColor(), scale);
        // The extension picks the encoder: JPEG at quality 0.9, otherwise PNG.
        Bytes bytes = path.extension() == ".jpg" ? UIImageJPEGRepresentation(image, 0.9) : UIImagePNGRepresentation(image);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    fs::path folder;
    std::string previous;
};

TEST_F(ImageFolderTest, NamedImagesComeFromTheResourceFolder) {
    struct Case {
        const char* name;
        CGSize size;
        CGFloat scale;
    } cases[] = {{"logo", {10, 5}, 2}, {"logo.png", {10, 5}, 2}, {"LOGO", {10, 5}, 2}, {"photo", {8, 4}, 1}};
    for (auto c : cases) {
        auto image = UIImage::imageNamed(c.name);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_FALSE(image->isPlaceholder()) << c.name;
        EXPECT_EQ(image->size(), c.size) << c.name;
        EXPECT_EQ(image->scale(), c.scale) << c.name;
    }
    // Asking twice for the same name returns the same image object.
    EXPECT_EQ(UIImage::imageNamed("logo"), UIImage::imageNamed("logo"));
}

TEST_F(ImageFolderTest, MissingOrEmptyNamesGiveNothingAndMissingOnesAreLogged) {
    // An empty name returns null. A missing name also returns null and writes its name to standard
    // error.
    EXPECT_EQ(UIImage::imageNamed(""), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(UIImage::imageNamed("置顶2"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no image named \"置顶2\""), std::string::npos);
    EXPECT_EQ(UIImage::imageWithContentsOfFile((folder / "none.svg").string()), nullptr);
}

// A one-point-wide bar from x = 4 to 5 of a 10 x 10 picture, and a file that is no SVG.
const char* const kBar = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
  <rect x="4" y="0" width="1" height="10" fill="#0000ff"/></svg>)";

TEST_F(ImageFolderTest, SVGPicturesBeatBitmapsAndStaySharpAtEveryScale) {
    // The resource path is switched to this new folder only later, so the lookup must find files
    // added after the first folder was read.
    fs::path pictures = folder / "pictures";  // a folder not indexed yet
    fs::create_directories(pictures);
    std::ofstream(pictures / "bar.svg") << kBar;
    // A bitmap with the same name sits beside the SVG; the vector one is expected to win.
    write(pictures / "bar@2x.png", {40, 40}, 2);
    // A truncated SVG must give null.
    std::ofstream(pictures / "broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=";
    Sandbox::setResourcePath(pictures.string());
    auto bar = UIImage::imageNamed("bar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVector());
    EXPECT_EQ(bar->size(), (CGSize{10, 10}));
    EXPECT_EQ(UIImage::imageNamed("broken"), nullptr);

    // Drawn at 3 and 0.5 pixels per point, and twice as large at 1: the bar's edges fall on
    // whole pixels, so pixels are either fully covered or empty (a scaled bitmap would blur).
    struct Case {
        CGFloat scale, drawn;
        int left, right;  // the bar's pixels
    } cases[] = {{3, 10, 12, 15}, {1, 20, 8, 10}, {0.5, 20, 4, 5}};
    for (auto c : cases) {
        UIGraphicsBeginImageContextWithOptions({c.drawn, c.drawn}, false, c.scale);
        bar->drawInRect({{0, 0}, {c.drawn, c.drawn}});
        auto drawn = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        // Only the alpha byte of row 1 is checked: 0xff inside the bar, 0 outside.
        for (int x = 0; x < drawn->pixelWidth(); ++x)
            EXPECT_EQ(pixel(drawn, x, 1) >> 24, (x >= c.left && x < c.right) ? 0xffu : 0u) << c.scale << " x " << x;
    }

    // Tinted, the picture stays a picture: sharp and in the tint's colour.
    auto red = bar->imageWithTintColor(UIColor::redColor());
    ASSERT_TRUE(red);
    EXPECT_TRUE(red->isVector());
    EXPECT_EQ(red->size(), bar->size());
    UIGraphicsBeginImageContextWithOptions({10, 10}, false, 3);
    red->drawInRect({{0, 0}, {10, 10}});
    auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // Pixel 13 lies inside the bar's pixels 12 to 15 at scale 3 and is opaque red; pixel 11 lies
    // outside it and stays fully clear.
    EXPECT_EQ(pixel(drawn, 13, 5), 0xffff0000u);
    EXPECT_EQ(pixel(drawn, 11, 5), 0u);
}

TEST(ImageTest, PngKeepsPixelsAndJpegComesClose) {
    // Red at half alpha is stored premultiplied, so both the alpha byte and the red byte are about
    // 128; at scale 2 the 3-point width is 6 pixels.
    auto image = filledImage({3, 2}, UIColor::colorWithRed(1, 0, 0, 0.5), 2);
    auto png = UIImage::imageWithDataScale(UIImagePNGRepresentation(image), 2);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->size(), (CGSize{3, 2}));
    EXPECT_EQ(png->pixelWidth(), 6);
    EXPECT_NEAR(int(pixel(png, 1, 1) >> 24), 128, 1);
    EXPECT_NEAR(int((pixel(png, 1, 1) >> 16) & 0xff), 128, 1);

    // JPEG is lossy, so the test asks only for green to be near full and red to be near zero.
    auto jpeg = UIImage::imageWithData(UIImageJPEGRepresentation(filledImage({8, 8}, UIColor::greenColor(), 1), 1));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->size(), (CGSize{8, 8}));
    EXPECT_GT(int((pixel(jpeg, 4, 4) >> 8) & 0xff), 240);
    EXPECT_LT(int((pixel(jpeg, 4, 4) >> 16) & 0xff), 15);
}

TEST(ImageTest, BadInputGivesNothingRatherThanACrash) {
    EXPECT_EQ(UIImage::imageWithData({}), nullptr);
    // Data that starts like a PNG or a JPEG and then stops short is refused.
    EXPECT_EQ(UIImage::imageWithData({0x89, 'P', 'N', 'G', 0, 0, 0, 0, 1, 2}), nullptr);
    EXPECT_EQ(UIImage::imageWithData({0xff, 0xd8, 0xff, 0xe0, 1, 2, 3}), nullptr);
    EXPECT_EQ(UIImage::imageWithContentsOfFile("/no/such/file.png"), nullptr);
    EXPECT_TRUE(UIImagePNGRepresentation(nullptr).empty());

    // Zero, negative and NaN sizes still give a current context, so drawing into it does nothing
    // harmful, but no image comes out.
    for (CGSize size : {CGSize{0, 10}, CGSize{-5, -5}, CGSize{double(NAN), 3}}) {
        UIGraphicsBeginImageContextWithOptions(size, false, 0);
        ASSERT_NE(UIGraphicsGetCurrentContext(), nullptr);
        UIGraphicsGetCurrentContext()->fillRect({{0, 0}, {10, 10}});
        EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
        UIGraphicsEndImageContext();
    }
    // After the balanced ends there is no current context, and a further end call is ignored.
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
    UIGraphicsEndImageContext();  // unbalanced: nothing happens
}

TEST(ImageTest, ContextsDrawAtTheirScaleAndCropInPoints) {
    // Scale 0 takes the main screen's scale, so 10 points become 20 pixels.
    auto image = filledImage({10, 10}, UIColor::redColor(), 0);
    EXPECT_EQ(image->scale(), kUIMainScreenScale);
    EXPECT_EQ(image->pixelWidth(), 20);

    // The crop rectangle is in points and is cut to the image. (5,5)–(15,15) meets the 10 × 10
    // image in 5 × 5, and a rectangle wholly outside it gives null.
    auto cropped = image->imageByCroppingToRect({{5, 5}, {10, 10}});
    ASSERT_NE(cropped, nullptr);
    EXPECT_EQ(cropped->size(), (CGSize{5, 5}));
    EXPECT_EQ(image->imageByCroppingToRect({{20, 20}, {5, 5}}), nullptr);
}

TEST(ImageTest, TintingWithDestinationInKeepsTheShape) {
    // A red dot on a clear field, tinted blue: blue where the dot was, clear elsewhere.
    UIGraphicsBeginImageContextWithOptions({10, 10}, false, 1);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::redColor());
    UIGraphicsGetCurrentContext()->fillRect({{0, 0}, {5, 10}});
    auto shape = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();

    // Scale 0 makes this context 20 × 20 pixels, so pixel 15 lies at point 7.5, in the clear half.
    UIGraphicsBeginImageContextWithOptions(shape->size(), false, 0);
    auto ctx = UIGraphicsGetCurrentContext();
    ctx->setFillColor(UIColor::blueColor());
    ctx->fillRect({{0, 0}, shape->size()});
    // Destination-in keeps the blue fill only where the drawn shape has alpha.
    shape->drawInRect({{0, 0}, shape->size()}, kCGBlendModeDestinationIn, 1);
    auto tinted = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(pixel(tinted, 2, 2), 0xff0000ffu);
    EXPECT_EQ(pixel(tinted, 15, 2), 0u);
}

TEST(ImageTest, StretchableImagesKeepTheirCaps) {
    // Caps of 4 on the left and top leave 10 − 4 − 1 = 5 on the right and bottom, so one middle
    // pixel stretches each way.
    auto image = filledImage({10, 10}, UIColor::whiteColor(), 1)->stretchableImageWithLeftCapWidth(4, 4);
    EXPECT_TRUE(image->isResizable());
    EXPECT_EQ(image->capInsets(), (UIEdgeInsets{4, 4, 5, 5}));
    UIGraphicsBeginImageContextWithOptions({100, 30}, false, 1);
    image->drawInRect({{0, 0}, {100, 30}});
    auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // Both the far corner and the centre stay opaque white, so the caps and the stretched middle
    // fill the whole 100 × 30 area.
    EXPECT_EQ(pixel(drawn, 99, 29), 0xffffffffu);
    EXPECT_EQ(pixel(drawn, 50, 15), 0xffffffffu);
}

// One-pixel stripes drawn smaller than their pixels must turn into their average, not
// into whichever stripes the samples happen to hit, and halves must stay in place.
TEST(ImageTest, BitmapsDrawnSmallAverageTheirPixelsInPlace) {
    constexpr int kSide = 301;  // odd, so the halvings pad their last column and row
    cairo_surface_t* stripes = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    auto* data = cairo_image_surface_get_data(stripes);
    int stride = cairo_image_surface_get_stride(stripes);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            // Left half: black and white columns; right half: solid red.
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                x < kSide / 2 ? (x % 2 ? 0xffffffffu : 0xff000000u) : 0xffff0000u;
    // Tells cairo that the pixel data was changed directly, outside its drawing calls.
    cairo_surface_mark_dirty(stripes);
    auto image = UIImage::imageWithSurface(stripes, 1);
    cairo_surface_destroy(stripes);

    // At 300 the image is almost its own size; the smaller sizes force more and more averaging.
    for (double side : {300.0, 190.0, 111.0, 60.0, 13.0}) {
        SCOPED_TRACE(side);
        UIGraphicsBeginImageContextWithOptions({side, side}, false, 1);
        image->drawInRect({{0, 0}, {side, side}});
        auto drawn = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        if (side < 300) {
            // A quarter of the way across lies in the striped half. Green near 128 and red equal
            // to blue mean an even grey, not a stripe that a sample happened to hit.
            uint32_t grey = pixel(drawn, int(side / 4), int(side / 2));
            EXPECT_NEAR(int((grey >> 8) & 0xff), 128, 24) << std::hex << grey;
            EXPECT_EQ(grey >> 16 & 0xff, grey & 0xff) << std::hex << grey;
        }
        // Three quarters across and the bottom-right corner lie in the red half. They must stay
        // pure red, so the padded last column and row bleed nothing into them.
        EXPECT_EQ(pixel(drawn, int(side * 3 / 4), int(side / 2)), 0xffff0000u);
        EXPECT_EQ(pixel(drawn, int(side) - 1, int(side) - 1), 0xffff0000u);
    }
    // Drawn again at a size already asked for: the same pixels.
    UIGraphicsBeginImageContextWithOptions({60, 60}, false, 1);
    image->drawInRect({{0, 0}, {60, 60}});
    auto again = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // Drawing again at 60, a size already used, gives the same grey average.
    EXPECT_NEAR(int((pixel(again, 15, 30) >> 8) & 0xff), 128, 24);
}

}  // namespace
