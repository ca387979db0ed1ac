#include "ImageCacheFixture.h"

#include <cstring>

#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/ScaledPictures.h"

namespace {

// 300 x 200 pixels: one-pixel black and white columns, the right quarter red.
std::string stripedPNG() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
    auto* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                x >= 225 ? 0xffff0000u : (x % 2 ? 0xffffffffu : 0xff000000u);
    cairo_surface_mark_dirty(surface);
    Bytes png = ImageCodec::encodePNG(surface);
    cairo_surface_destroy(surface);
    return std::string(png.begin(), png.end());
}

bool samePixels(const UIImage& a, const UIImage& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    int strideA = cairo_image_surface_get_stride(a.surface()), strideB = cairo_image_surface_get_stride(b.surface());
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(cairo_image_surface_get_data(a.surface()) + y * strideA,
                        cairo_image_surface_get_data(b.surface()) + y * strideB, std::size_t(a.pixelWidth()) * 4) != 0)
            return false;
    return true;
}

enum class Holder { ImageView, ButtonImage, ButtonBackground };

struct Case {
    const char* name;
    Holder holder;
    UIViewContentMode mode;
    CGRect frame;              // at fractions of a point, so its pixels lie across whole ones
    CGPoint stripes, red;      // in the view
};

const Case kCases[] = {
    {"stretched", Holder::ImageView, UIViewContentMode::ScaleToFill, {{10.25, 10.5}, {100, 50}}, {20, 25}, {90, 25}},
    {"filled", Holder::ImageView, UIViewContentMode::ScaleAspectFill, {{120.5, 10}, {60, 60}}, {10, 30}, {57, 30}},
    {"fitted", Holder::ImageView, UIViewContentMode::ScaleAspectFit, {{200, 10.75}, {80, 80}}, {20, 40}, {75, 40}},
    {"button", Holder::ButtonImage, {}, {{10, 100.25}, {120.5, 70}}, {20, 35}, {110, 35}},
    {"background", Holder::ButtonBackground, {}, {{150.75, 100}, {100, 40}}, {20, 20}, {90, 20}},
};

class ScaledCopyTest : public ImageCacheTest {
protected:
    // The case's view showing `image`, or asking the cache for `address` when given.
    std::shared_ptr<UIView> show(const Case& c, const std::shared_ptr<UIImage>& image, const std::string& address,
                                 int& answered) {
        auto count = [&answered](std::shared_ptr<UIImage> picture, std::shared_ptr<NSError>, ImageCacheSource) {
            EXPECT_TRUE(picture);
            ++answered;
        };
        std::shared_ptr<UIView> view;
        if (c.holder == Holder::ImageView) {
            auto imageView = std::make_shared<UIImageView>(c.frame);
            imageView->setContentMode(c.mode);
            if (address.empty())
                imageView->setImage(image);
            else
                setImageWithURL(imageView, address, nullptr, count);
            view = imageView;
        } else {
            auto button = UIButton::buttonWithType(UIButtonType::Custom);
            button->setFrame(c.frame);
            bool background = c.holder == Holder::ButtonBackground;
            if (!address.empty() && background)
                setBackgroundImageWithURL(button, address, UIControlStateNormal, nullptr, count);
            else if (!address.empty())
                setImageWithURL(button, address, UIControlStateNormal, nullptr, count);
            else if (background)
                button->setBackgroundImage(image);
            else
                button->setImage(image);
            view = button;
        }
        host.window()->addSubview(view);
        return view;
    }
};

// A picture the cache answers comes with the copy its view draws, made beside the
// decoding wherever the view lies; the frame it gives equals the one drawn by scaling the
// picture when it is drawn.
TEST_F(ScaledCopyTest, AnsweredPicturesBringTheCopiesTheirViewsDraw) {
    // An address each, as a view joining a load under way draws from a copy of its own.
    auto address = [&](std::size_t i) { return url("stripes-" + std::to_string(i) + ".png"); };
    for (std::size_t i = 0; i < std::size(kCases); ++i) serve("stripes-" + std::to_string(i) + ".png", stripedPNG());
    auto& copies = ScaledPictures::shared();
    const std::size_t downloadsBefore = cache().downloadCount();  // earlier tests of this process count too
    for (bool fromDisk : {false, true}) {
        SCOPED_TRACE(fromDisk ? "from disk" : "downloaded");
        cache().clearMemory();  // the copies too
        int answered = 0;
        std::vector<std::shared_ptr<UIView>> views;
        for (std::size_t i = 0; i < std::size(kCases); ++i)
            views.push_back(show(kCases[i], nullptr, address(i), answered));
        ASSERT_TRUE(waitFor([&] { return answered == int(std::size(kCases)); }));
        EXPECT_EQ(cache().downloadCount() - downloadsBefore, std::size(kCases));
        EXPECT_EQ(copies.count(), std::size(kCases));  // one for each size, before any is drawn

        std::size_t made = copies.made();
        auto shot = host.screenshot();
        EXPECT_EQ(copies.made(), made) << "the main thread scaled a picture";
        for (std::size_t i = 0; i < std::size(kCases); ++i) {
            const Case& c = kCases[i];
            SCOPED_TRACE(c.name);
            auto at = [&](CGPoint p) {
                return pixel(*shot, int((c.frame.origin.x + p.x) * 2), int((c.frame.origin.y + p.y) * 2));
            };
            EXPECT_EQ(at(c.red), (RGBA{255, 0, 0, 255}));
            RGBA stripes = at(c.stripes);
            EXPECT_TRUE(stripes.r == stripes.g && stripes.g == stripes.b) << stripes.r << " " << stripes.g;
            views[i]->removeFromSuperview();
        }

        // The same views given the picture straight, its copies made as they are drawn.
        copies.clear();
        for (std::size_t i = 0; i < std::size(kCases); ++i)
            views.push_back(show(kCases[i], cache().imageFromMemory(address(i)), "", answered));
        auto drawnHere = host.screenshot();
        EXPECT_EQ(copies.made(), made + std::size(kCases));
        EXPECT_TRUE(samePixels(*shot, *drawnHere));
        for (auto& view : views) view->removeFromSuperview();
    }
    EXPECT_TRUE(logged.empty());
}

}  // namespace
