#include <gtest/gtest.h>

#include <cairo.h>

#include "PixelProbe.h"
#include "host/HeadlessHost.h"
#include "uikit/UIImageView.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/ScaledPictures.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

namespace {

constexpr int kSide = 600;

// A 600 x 600 picture, each pixel (ARGB) from pixelAt(x, y).
template <typename PixelAt>
std::shared_ptr<UIImage> squarePicture(PixelAt pixelAt) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    auto* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) reinterpret_cast<uint32_t*>(data + y * stride)[x] = pixelAt(x, y);
    cairo_surface_mark_dirty(surface);
    auto image = UIImage::imageWithSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

// Black and white columns on the left half, solid red on the right; clear from column
// clearFromX on in the first clearRows rows.
std::shared_ptr<UIImage> stripedPicture(int clearFromX = kSide, int clearRows = 0) {
    return squarePicture([=](int x, int y) {
        return x >= clearFromX && y < clearRows ? 0u : x < kSide / 2 ? (x % 2 ? 0xffffffffu : 0xff000000u) : 0xffff0000u;
    });
}

class ScaledPictureTest : public testing::Test {
protected:
    void SetUp() override {
        pictures().clear();
        pictures().setLimit(16u << 20);
    }
    void TearDown() override { pictures().setLimit(16u << 20); }
    static ScaledPictures& pictures() { return ScaledPictures::shared(); }
    std::shared_ptr<UIImageView> show(const std::shared_ptr<UIImage>& image, CGRect frame) {
        auto view = std::make_shared<UIImageView>(frame);
        view->setImage(image);
        host.window()->addSubview(view);
        return view;
    }
    HeadlessHost host;
};

// Views showing one picture at one size on screen draw one copy scaled for that size,
// which looks as the picture filtered down does: the columns averaged to grey.
TEST_F(ScaledPictureTest, ViewsShowingAPictureAtOneSizeShareOneCopyLikeTheFilteredDraw) {
    auto picture = stripedPicture();
    show(picture, CGRectMake(10, 10, 100, 100));
    show(picture, CGRectMake(150, 10, 100, 100));
    auto shot = host.screenshot();
    EXPECT_EQ(pictures().count(), 1u);
    EXPECT_EQ(pictures().cost(), 200u * 200u * 4u);  // 100 points at 2 pixels a point

    UIGraphicsBeginImageContextWithOptions({100, 100}, false, 2);
    picture->drawInRect({{0, 0}, {100, 100}});
    auto filtered = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    for (CGFloat left : {10.0, 150.0})
        for (CGPoint at : {CGPoint{25, 50}, CGPoint{75, 50}, CGPoint{99.5, 99.5}, CGPoint{0, 0}}) {
            SCOPED_TRACE(testing::Message() << left << " " << at.x << "," << at.y);
            EXPECT_TRUE(colorAt(shot, left + at.x, 10 + at.y).near(colorAt(filtered, at.x, at.y), 2))
                << colorAt(shot, left + at.x, 10 + at.y) << " vs " << colorAt(filtered, at.x, at.y);
        }
    EXPECT_TRUE(colorAt(shot, 35, 60).near({128, 128, 128}, 24)) << colorAt(shot, 35, 60);

    // Another size is another copy; a picture shown at its own size needs none.
    show(picture, CGRectMake(10, 150, 50, 50));
    show(stripedPicture(), CGRectMake(0, 300, 300, 300));
    host.screenshot();
    EXPECT_EQ(pictures().count(), 2u);
}

// Copies stay within their limit, the newest kept; a copy goes when its picture goes.
TEST_F(ScaledPictureTest, CopiesStayWithinTheLimitAndGoWithTheirPictures) {
    pictures().setLimit(200u * 200u * 4u * 10);
    std::vector<std::shared_ptr<UIImageView>> views;
    for (int i = 0; i < 12; ++i) views.push_back(show(stripedPicture(), CGRectMake(0, i * 50, 100, 100)));
    host.screenshot();
    EXPECT_LE(pictures().cost(), pictures().limit());
    EXPECT_EQ(pictures().count(), 10u);

    // The views' pictures replaced: their copies are of no more use once a new one is made.
    for (auto& view : views) view->setImage(nullptr);
    show(stripedPicture(), CGRectMake(0, 0, 60, 60));
    host.screenshot();
    EXPECT_EQ(pictures().count(), 1u);
}

}  // namespace

// Photos' copies are drawn as plain rows of pixels; whatever the picture or the view lets
// through must still show what lies beneath.
TEST_F(ScaledPictureTest, CopiesKeepWhatThePictureAndTheViewLetThrough) {
    struct Case {
        const char* name;
        std::shared_ptr<UIImage> picture;
        CGFloat alpha;
        Rgb right;     // at three fifths across, half-way down
        Rgb farRight;  // in the last quarter
    };
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, halfway{128, 0, 128};
    const Case cases[] = {
        {"opaque", stripedPicture(), 1, red, red},
        {"right quarter clear", stripedPicture(450, 600), 1, red, blue},
        {"one clear pixel", stripedPicture(599, 1), 1, red, red},
        {"opaque in a half-transparent view", stripedPicture(), 0.5, halfway, halfway},
    };
    auto under = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    under->setBackgroundColor(UIColor::blueColor());
    host.window()->addSubview(under);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto view = show(cases[i].picture, CGRectMake(10, 10 + 110 * CGFloat(i), 100, 100));
        view->setAlpha(cases[i].alpha);
    }
    auto shot = host.screenshot();
    EXPECT_EQ(pictures().count(), std::size(cases));  // every view drew from a copy
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        CGFloat top = 10 + 110 * CGFloat(i);
        EXPECT_TRUE(colorAt(shot, 10 + 60, top + 50).near(cases[i].right, 3)) << colorAt(shot, 10 + 60, top + 50);
        EXPECT_TRUE(colorAt(shot, 10 + 90, top + 50).near(cases[i].farRight, 3)) << colorAt(shot, 10 + 90, top + 50);
    }
}

// A photo squeezed one way only (a square picture in a wide, flat box) is averaged along
// that way as the filtered draw averages it: rows of black and white come out grey, and
// the columns keep their detail.
TEST_F(ScaledPictureTest, APictureSqueezedOneWayLooksLikeTheFilteredDraw) {
    // The top half one-pixel rows of black and white, the bottom half red; a column of blue
    // on the right.
    auto picture = squarePicture([](int x, int y) {
        return x >= 500 ? 0xff0000ffu : y < kSide / 2 ? (y % 2 ? 0xffffffffu : 0xff000000u) : 0xffff0000u;
    });

    struct Case {
        const char* name;
        CGSize box;  // points, drawn at 2 pixels a point
    };
    const Case cases[] = {{"rows halved once", {290, 160}}, {"rows halved twice", {290, 70}}, {"columns halved", {70, 290}}};
    CGFloat top = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        pictures().clear();
        auto view = show(picture, {{0, top}, c.box});
        auto shot = host.screenshot();
        EXPECT_EQ(pictures().count(), 1u);
        UIGraphicsBeginImageContextWithOptions(c.box, false, 2);
        picture->drawInRect({{0, 0}, c.box});
        auto filtered = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        CGFloat w = c.box.width, h = c.box.height;
        // One-pixel stripes are the worst case: the block filter weighs rows unevenly where
        // the halvings average them exactly, a few levels apart.
        for (CGPoint at : {CGPoint{w * 0.4, h * 0.25}, CGPoint{w * 0.4, h * 0.75}, CGPoint{w * 0.95, h * 0.5}}) {
            SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
            EXPECT_TRUE(colorAt(shot, at.x, top + at.y).near(colorAt(filtered, at.x, at.y), 10))
                << colorAt(shot, at.x, top + at.y) << " vs " << colorAt(filtered, at.x, at.y);
        }
        // Squeezed rows average to grey; squeezed columns leave the rows' stripes whole.
        Rgb stripes = colorAt(shot, w * 0.4, top + h * 0.25);
        if (c.box.height < c.box.width) {
            EXPECT_TRUE(stripes.near({128, 128, 128}, 24)) << stripes;
        }
        EXPECT_TRUE(colorAt(shot, w * 0.4, top + h * 0.75).near(kRed, 3));
        EXPECT_TRUE(colorAt(shot, w * 0.95, top + h * 0.5).near(kBlue, 3));
        view->removeFromSuperview();
    }
}

// A photo's copy is copied row by row into the frame: it must still end where the view's
// clips end, and at the window's edge.
TEST_F(ScaledPictureTest, APhotosRowsStayWithinEveryClip) {
    auto under = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    under->setBackgroundColor(UIColor::blueColor());
    host.window()->addSubview(under);
    auto picture = stripedPicture();  // opaque: stripes on the left half, red on the right
    auto photo = [&](CGRect frame) {
        auto view = std::make_shared<UIImageView>(frame);
        view->setContentMode(UIViewContentMode::ScaleAspectFill);  // a square in a flat box overflows it
        view->setClipsToBounds(true);
        view->setImage(picture);
        return view;
    };
    // Clipped by its own bounds.
    under->addSubview(photo(CGRectMake(20, 100, 100, 50)));
    // Inside a box that clips it to its top 30 points.
    auto box = std::make_shared<UIView>(CGRectMake(150, 100, 100, 30));
    box->setClipsToBounds(true);
    box->addSubview(photo(CGRectMake(0, 0, 100, 50)));
    under->addSubview(box);
    // Half outside the window.
    under->addSubview(photo(CGRectMake(-50, 300, 100, 100)));
    auto shot = host.screenshot();

    struct Probe {
        const char* where;
        CGPoint at;
        Rgb expected;
    };
    const Probe probes[] = {
        {"own box, red half", {100, 125}, kRed},
        {"above its own box", {100, 95}, kBlue},
        {"below its own box", {100, 155}, kBlue},
        {"clipping box, red half", {230, 115}, kRed},
        {"below the clipping box", {230, 135}, kBlue},
        {"half outside, red half", {25, 350}, kRed},
        {"right of it", {55, 350}, kBlue},
    };
    for (auto& p : probes) {
        SCOPED_TRACE(p.where);
        EXPECT_TRUE(colorAt(shot, p.at.x, p.at.y).near(p.expected, 3)) << colorAt(shot, p.at.x, p.at.y);
    }
}
