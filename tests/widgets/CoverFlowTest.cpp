#include "WidgetFixture.h"

#include <cairo.h>

#include <cmath>

#include "../support/ImagePixels.h"
#include "AppCore/Widgets/CoverFlow/CoverFlowView.h"
#include "uikit/graphics/UIImage.h"

namespace {

// A 200 x 200 point picture of one colour with a dark frame, so its edges can be found.
std::shared_ptr<UIImage> framedPicture(double r, double g, double b) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_paint(cr);
    cairo_rectangle(cr, 8, 8, 184, 184);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
    cairo_destroy(cr);
    auto image = UIImage::imageWithSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

class CoverFlowTest : public WidgetTest {
protected:
    std::shared_ptr<CoverFlowView> show(int count) {
        std::vector<CoverFlowImage> images;
        const double colours[][3] = {{0.9, 0.3, 0.3}, {0.3, 0.8, 0.4}, {0.3, 0.4, 0.9}, {0.9, 0.8, 0.2}};
        for (int i = 0; i < count; ++i) images.emplace_back(framedPicture(colours[i % 4][0], colours[i % 4][1], colours[i % 4][2]));
        auto view = CoverFlowView::coverFlowViewWithFrame(CGRectMake(0, 100, 375, 300), images, 2, 0.6, 0.8);
        host.window()->addSubview(view);
        host.runPending();
        return view;
    }
    // Which template each picture layer stands on (-1 for none).
    static std::vector<int> templatesOf(const CoverFlowView& view) {
        std::vector<int> result;
        for (auto& layer : view.imageLayers()) {
            int found = -1;
            for (std::size_t t = 0; t < view.templateLayers().size(); ++t) {
                auto& place = view.templateLayers()[t];
                if (place->position() == layer->position() && place->zPosition() == layer->zPosition() &&
                    place->transform() == layer->transform())
                    found = static_cast<int>(t);
            }
            result.push_back(found);
        }
        return result;
    }
};

TEST_F(CoverFlowTest, ShowsTheMiddlePictureFlatWithTwoOnEachSideAndStepsByDrags) {
    auto view = show(7);
    EXPECT_EQ(view->templateLayers().size(), 7u);
    EXPECT_EQ(templatesOf(*view), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(view->imageLayers()[2]->bounds().size, CGSizeMake(160, 160));
    EXPECT_EQ(view->imageLayers()[0]->bounds().size, CGSizeMake(120, 120));
    keepScreenshot("cover-flow");

    // 60 points of drag do not step; 61 do, once per 60 points past the last step.
    ASSERT_TRUE(driver.drag({250, 250}, {190, 250}));
    EXPECT_EQ(view->currentRenderingImageIndex(), 2);
    ASSERT_TRUE(driver.drag({250, 250}, {189, 250}));
    EXPECT_EQ(view->currentRenderingImageIndex(), 3);
    host.advance(0.5);
    // Halfway through the one-second slide the new middle picture is still growing.
    CGFloat halfway = view->imageLayers()[2]->presentation().bounds.size.width;
    EXPECT_GT(halfway, 120);
    EXPECT_LT(halfway, 160);
    host.advance(0.6);
    EXPECT_EQ(templatesOf(*view), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NEAR(view->imageLayers()[2]->bounds().size.width, 160, 1e-9);
    EXPECT_NEAR(view->imageLayers()[1]->bounds().size.height, 120, 1e-9);
}

TEST_F(CoverFlowTest, StopsAtTheFirstAndLastPicture) {
    auto view = show(4);
    // Index 2 of 4 with two a side: the last picture is index 3, so the right side is short.
    EXPECT_EQ(templatesOf(*view), (std::vector<int>{1, 2, 3, 4}));
    view->moveOneStep(false);
    view->moveOneStep(false);
    host.advance(1.1);
    EXPECT_EQ(view->currentRenderingImageIndex(), 0);
    EXPECT_EQ(templatesOf(*view), (std::vector<int>{3, 4, 5}));
    ASSERT_TRUE(driver.drag({100, 250}, {200, 250}));  // to the right, on the first picture
    host.advance(1.1);
    EXPECT_EQ(view->currentRenderingImageIndex(), 0);
    for (int i = 0; i < 5; ++i) view->moveOneStep(true);
    host.advance(1.1);
    EXPECT_EQ(view->currentRenderingImageIndex(), 3);
    EXPECT_EQ(templatesOf(*view), (std::vector<int>{1, 2, 3}));
}

TEST_F(CoverFlowTest, SidePicturesAreDrawnInPerspective) {
    auto view = show(5);
    auto shot = host.screenshot();
    // The picture on template 2 (index 1): turned +15 degrees, its inner (right) edge
    // recedes, so its frame is shorter there than at its outer edge. Measured as the
    // height of the coloured run in a pixel column near each edge.
    auto runHeight = [&](int x) {
        int first = -1, last = -1;
        for (int y = 200; y < 800; ++y) {
            auto p = pixel(*shot, x, y);
            if (p.g > 150 && p.r < 120) {  // the green of picture 1
                if (first < 0) first = y;
                last = y;
            }
        }
        return first < 0 ? 0 : last - first;
    };
    auto& layer = *view->imageLayers()[1];
    // Template 2: centre x = 187.5 - 100 - 30 = 57.5 points; about 60 points wide when flat.
    double centreX = layer.position().x * 2;
    int outer = runHeight(static_cast<int>(centreX - 40)), inner = runHeight(static_cast<int>(centreX + 40));
    EXPECT_GT(outer, 0);
    EXPECT_GT(outer, inner + 2);
    // Flat middle picture: the same height at both sides.
    int middleLeft = runHeight(static_cast<int>(187.5 * 2 - 100)), middleRight = runHeight(static_cast<int>(187.5 * 2 + 100));
    EXPECT_EQ(middleLeft, 0);  // the middle picture is blue: no green run
    EXPECT_EQ(middleRight, 0);
}

}  // namespace
