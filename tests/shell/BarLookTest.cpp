// The home tab's translucent bars over the feed look as the pictures kept in data/ show
// them: the navigation bar and the tab bar frost what lies under them.

#include "ShellFixture.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLHomeView.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "Catalogue/Slider/TTSlidingPages.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "render/Renderer.h"
#include "tests/support/Screenshots.h"
#include "uikit/CALayer+Backdrop.h"
#include "uikit/graphics/UIImage.h"

namespace {

struct BarRegion {
    const char* file;
    CGRect points;  // in the window
};
const BarRegion kHomeBars[] = {
    {"home_navigation_bar.png", {{0, 0}, {375, 64}}},
    {"home_tab_bar.png", {{0, 618}, {375, 49}}},
};

// The pixels of a rectangle of a 2x screenshot, as an image of their own.
std::shared_ptr<UIImage> crop(const UIImage& shot, CGRect points) {
    int x = int(points.origin.x * 2), y = int(points.origin.y * 2);
    int width = int(points.size.width * 2), height = int(points.size.height * 2);
    cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(part);
    cairo_set_source_surface(cr, shot.surface(), -x, -y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = UIImage::imageWithSurface(part, 2);
    cairo_surface_destroy(part);
    return image;
}

// The largest difference of any channel of any pixel, 0 to 255.
int largestDifference(const UIImage& a, const UIImage& b) {
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    int largest = 0;
    int width = a.pixelWidth(), height = a.pixelHeight();
    for (int y = 0; y < height; ++y) {
        auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a.surface()) + y * cairo_image_surface_get_stride(a.surface()));
        auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b.surface()) + y * cairo_image_surface_get_stride(b.surface()));
        for (int x = 0; x < width; ++x) {
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(int((ra[x] >> shift) & 0xff) - int((rb[x] >> shift) & 0xff)));
        }
    }
    return largest;
}

// The bars' tint lets 15% of the frosted backdrop through, so a level here is about seven
// in the blur itself. The kept pictures were made with a Gaussian convolution; the box
// passes over a reduced copy stay within 3 levels of it, while the blur at half its radius
// is 8 to 9 levels off and none at all 24 to 25: 4 levels leaves room for rounding and
// still sees a blur that changed.
constexpr int kTolerance = 4;

class BarLookTest : public ShellTest {
protected:
    // Launched, past the overlay, with the feed and its pictures in. The home tab keeps its
    // pages between its bars; here they fill the window, so that the feed runs under both
    // bars as a full-screen table does, moved up to put one banner's title under the
    // navigation bar and another's under the tab bar.
    void openHomeFeed() {
        launch();
        passLaunchOverlay();
        auto board = delegate->homeBoard();
        ASSERT_TRUE(driver.runUntil([&] { return board && board->slidingMenus().size() > 1; }, 30));
        auto home = std::dynamic_pointer_cast<VLHomeView>(board->slidingMenus()[0]->item_view);
        ASSERT_TRUE(driver.runUntil([&] { return home && !home->hotSellArray().empty(); }, 30));
        auto pages = driver.findAllOfType<TTSlidingPages>();
        ASSERT_EQ(pages.size(), 1u);
        pages[0]->setFrame({{0, 0}, {375, 667}});
        home->setFrame({home->frame().origin, {375, 667}});
        host.window()->layoutIfNeeded();
        home->setContentOffset({0, 342});
        for (int i = 0; i < 4; ++i) {
            host.advance(0.5);
            ASSERT_TRUE(driver.runUntil([] { return ImageDownloadCache::shared().loadingCount() == 0; }, 30));
        }
    }
    // Whether a layer that frosts what lies under it covers the rectangle.
    bool frostedAt(UIView& view, CGRect points) {
        if (backdropBlurRadius(*view.layer()) > 0 && view.convertRectToView(view.bounds(), host.window().get()) == points)
            return true;
        for (auto& sub : view.subviews())
            if (frostedAt(*sub, points)) return true;
        return false;
    }
};

TEST_F(BarLookTest, HomeTabBarsOverTheFeedLookAsKept) {
    openHomeFeed();
    auto shot = host.screenshot();
    driver.writeScreenshot(screenshotPath("home_bars_over_feed.png"));
    ASSERT_NE(shot, nullptr);
    for (const BarRegion& bar : kHomeBars) {
        EXPECT_TRUE(frostedAt(*host.window(), bar.points)) << bar.file << ": no frosted bar there\n" << driver.viewTree();
        auto region = crop(*shot, bar.points);
        const std::string kept = std::string(VELMORA_TEST_DATA_DIR) + "/" + bar.file;
        // After an intended change of the bars' look: VELMORA_UPDATE_GOLDEN=1 keeps this run's.
        if (std::getenv("VELMORA_UPDATE_GOLDEN")) {
            ASSERT_TRUE(writeBytesToFile(UIImagePNGRepresentation(region), kept));
        }
        ASSERT_TRUE(writeBytesToFile(UIImagePNGRepresentation(region), screenshotPath(bar.file)));
        auto expected = UIImage::imageWithContentsOfFile(kept);
        ASSERT_NE(expected, nullptr) << "nothing kept at " << kept;
        ASSERT_EQ(expected->pixelWidth(), region->pixelWidth());
        ASSERT_EQ(expected->pixelHeight(), region->pixelHeight());
        EXPECT_LE(largestDifference(*region, *expected), kTolerance) << bar.file << " differs from the kept picture; this run's is "
                                         << screenshotPath(bar.file);
    }
}

}  // namespace
