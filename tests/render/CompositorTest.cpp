/*
 * Tests how the headless host's renderer turns views and layers into pixels. Screenshots are
 * probed in points with colorAt, and the renderer's reuse flag and statistics show when it
 * recomposites cached content instead of redrawing. Views go into the host's window, and the
 * table-driven test removes each view so the next case starts from the white window. The tests
 * also cover animations on the host's manual clock, single-view snapshots, PNG writing, fallback
 * host sizes, and a backdrop blur on a layer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PixelProbe.h"
#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "uikit/CALayer+Backdrop.h"
#include "uikit/UIView.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/LayerRendering.h"
#include "uikit/graphics/UIGraphics.h"

namespace {

// A view that fills itself and counts how often it was asked to draw.
class CountingView : public UIView {
public:
    using UIView::UIView;
    void drawRect(CGRect rect) override {
        ++draws;
        auto ctx = UIGraphicsGetCurrentContext();
        ctx->setFillColor(UIColor::blueColor());
        ctx->fillRect(rect);
    }
    int draws = 0;
};

class CompositorTest : public testing::Test {
protected:
    // Adds a view straight into the host's window, red unless another colour is given.
    std::shared_ptr<UIView> addView(CGRect frame, std::shared_ptr<UIColor> color = UIColor::redColor()) {
        auto view = std::make_shared<UIView>(frame);
        view->setBackgroundColor(color);
        host.window()->addSubview(view);
        return view;
    }
    HeadlessHost host;
};

TEST_F(CompositorTest, LayerPropertiesShowOnScreen) {
    struct Case {
        const char* what;
        std::function<void(UIView&)> setUp;
        CGPoint probe;
        Rgb expected;
    } cases[] = {
        {"plain", [](UIView&) {}, {30, 30}, kRed},
        {"outside", [](UIView&) {}, {5, 5}, kWhite},
        {"hidden", [](UIView& v) { v.setHidden(true); }, {30, 30}, kWhite},
        {"half alpha", [](UIView& v) { v.setAlpha(0.5); }, {30, 30}, {255, 127, 127}},
        {"round corner", [](UIView& v) { v.layer()->setCornerRadius(25); }, {11, 11}, kWhite},
        {"round centre", [](UIView& v) { v.layer()->setCornerRadius(25); }, {35, 35}, kRed},
        {"border edge", [](UIView& v) { v.layer()->setBorderWidth(4); v.layer()->setBorderColor(UIColor::blueColor()); }, {11, 30}, kBlue},
        {"border inside", [](UIView& v) { v.layer()->setBorderWidth(4); v.layer()->setBorderColor(UIColor::blueColor()); }, {16, 30}, kRed},
        {"scaled", [](UIView& v) { v.setTransform(CGAffineTransformMakeScale(1.5, 1.5)); }, {3, 30}, kRed},
        {"pattern", [](UIView& v) { v.setBackgroundColor(UIColor::colorWithPatternImage(nullptr)); }, {30, 30}, kWhite},
    };
    // The view covers points 10 to 60. Half alpha over white gives 255, 127, 127. A radius of 25
    // leaves point 11,11 outside the curve. A 4-point border covers 10 to 14, so 11 is blue and 16
    // red. Scaling by 1.5 about centre 35 makes the view 75 points wide starting at -2.5, so x 3
    // is red. A pattern without an image shows nothing.
    for (auto& c : cases) {
        auto view = addView({{10, 10}, {50, 50}});
        c.setUp(*view);
        EXPECT_TRUE(colorAt(host.screenshot(), c.probe.x, c.probe.y).near(c.expected))
            << c.what << ": " << colorAt(host.screenshot(), c.probe.x, c.probe.y);
        view->removeFromSuperview();
    }
}

TEST_F(CompositorTest, ClippingCutsSubviewsOnlyWhenAsked) {
    auto parent = addView({{10, 10}, {20, 20}}, UIColor::whiteColor());
    auto child = std::make_shared<UIView>(CGRect{{15, 15}, {30, 30}});
    child->setBackgroundColor(UIColor::redColor());
    parent->addSubview(child);
    // The child covers window points 25 to 55. Clipping to the parent's 10 to 30 leaves only 25 to
    // 30 visible.
    EXPECT_TRUE(colorAt(host.screenshot(), 40, 40).near(kRed));
    parent->setClipsToBounds(true);
    EXPECT_TRUE(colorAt(host.screenshot(), 40, 40).near(kWhite));
    EXPECT_TRUE(colorAt(host.screenshot(), 27, 27).near(kRed));
}

TEST_F(CompositorTest, ContentIsRedrawnOnlyWhenMarkedOrResized) {
    auto view = std::make_shared<CountingView>(CGRect{{0, 0}, {40, 40}});
    host.window()->addSubview(view);
    auto first = host.screenshot();
    // The first screenshot draws the content once. A second one, with nothing changed, reuses the
    // last frame.
    EXPECT_EQ(view->draws, 1);
    EXPECT_TRUE(colorAt(first, 20, 20).near(kBlue));

    host.screenshot();
    EXPECT_TRUE(host.renderer().lastFrameReused());

    view->setCenter({100, 100});  // moved: composited again, not redrawn
    EXPECT_TRUE(colorAt(host.screenshot(), 100, 100).near(kBlue));
    EXPECT_FALSE(host.renderer().lastFrameReused());
    EXPECT_EQ(view->draws, 1);

    view->setNeedsDisplay();
    host.screenshot();
    EXPECT_EQ(view->draws, 2);

    view->setFrame({{0, 0}, {60, 60}});
    host.screenshot();
    EXPECT_EQ(view->draws, 3);
    EXPECT_EQ(host.renderer().stats().contentRedraws, 1);
}

TEST_F(CompositorTest, ViewsTooLargeToCacheStillDraw) {
    // A view 3000 points tall must still draw and follow its moves.
    auto tall = std::make_shared<CountingView>(CGRect{{0, -1000}, {100, 3000}});
    host.window()->addSubview(tall);
    EXPECT_TRUE(colorAt(host.screenshot(), 50, 300).near(kBlue));
    tall->setCenter({250, 500});
    EXPECT_TRUE(colorAt(host.screenshot(), 250, 300).near(kBlue));
    EXPECT_TRUE(colorAt(host.screenshot(), 50, 300).near(kWhite));
}

TEST_F(CompositorTest, AnimationsDrawInBetweenValuesOnTheClock) {
    auto view = addView({{0, 0}, {50, 50}});
    // Alpha fades to 0 over one second of host time. The view is red at the start, its green byte
    // lies between the ends at half time, and past the end it is white and the frame is reused.
    UIView::animateWithDuration(1, [&] { view->setAlpha(0); });
    EXPECT_TRUE(colorAt(host.screenshot(), 25, 25).near(kRed));
    host.advance(0.5);
    Rgb middle = colorAt(host.screenshot(), 25, 25);
    EXPECT_GT(middle.g, 40);
    EXPECT_LT(middle.g, 215);
    host.advance(0.6);
    EXPECT_TRUE(colorAt(host.screenshot(), 25, 25).near(kWhite));
    host.screenshot();
    EXPECT_TRUE(host.renderer().lastFrameReused());
}

TEST_F(CompositorTest, SnapshotsShowOneViewAtScaleTwo) {
    // At scale 2, a 30 by 20 view gives a 60 by 40 pixel snapshot.
    auto view = addView({{100, 100}, {30, 20}});
    view->setAlpha(0.5);
    auto image = host.renderer().snapshotView(*view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 60);
    EXPECT_EQ(image->pixelHeight(), 40);
    EXPECT_TRUE(colorAt(image, 10, 10).near(kRed));

    // The same through an image context, as capture categories draw it.
    UIGraphicsBeginImageContextWithOptions(view->bounds().size, false, 0);
    renderLayerInContext(*view->layer(), *UIGraphicsGetCurrentContext());
    auto captured = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_TRUE(colorAt(captured, 29, 19).near(kRed));

    // A zero-width view gives no snapshot and no PNG. A screenshot cannot be written into a folder
    // that does not exist.
    auto empty = std::make_shared<UIView>(CGRect{{0, 0}, {0, 10}});
    EXPECT_EQ(host.renderer().snapshotView(*empty), nullptr);
    EXPECT_FALSE(host.renderer().writeViewPNG(*empty, host.dataFolder() + "/empty.png"));
    EXPECT_FALSE(host.writeScreenshot("/no/such/folder/shot.png"));
    EXPECT_TRUE(host.writeScreenshot(host.dataFolder() + "/shot.png"));
}

TEST(HeadlessHostTest, BadSizesFallBackToThePhoneScreen) {
    // A zero, negative or NaN size falls back to 375 by 667 points, which at scale 2 makes a
    // 750-pixel-wide screenshot.
    for (CGSize size : {CGSize{0, 0}, CGSize{-10, 100}, CGSize{double(NAN), 5}}) {
        HeadlessHost host({.size = size});
        EXPECT_EQ(host.size(), (CGSize{375, 667}));
        EXPECT_EQ(host.screenshot()->pixelWidth(), 750);
    }
    HeadlessHost wide({.size = {320, 480}});
    EXPECT_EQ(wide.window()->bounds().size, (CGSize{320, 480}));
    EXPECT_TRUE(RunLoop::main().usesManualClock());
}

}  // namespace

namespace {

// The spread of greys along a horizontal line of points: black text on white spans
// nearly 255; blurred, it is a soft shade.
int greySpread(const std::shared_ptr<UIImage>& shot, double fromX, double toX, double y) {
    // Greys are read from the green byte every half point, which at scale 2 is every pixel. A line
    // starts with low at 255 and high at 0, so any probe narrows the range.
    int low = 255, high = 0;
    for (double x = fromX; x < toX; x += 0.5) {
        Rgb c = colorAt(shot, x, y);
        low = std::min(low, c.g);
        high = std::max(high, c.g);
    }
    return high - low;
}

TEST_F(CompositorTest, ALayerWithABackdropBlurFrostsWhatLiesUnderItAndNothingElse) {
    host.window()->setBackgroundColor(UIColor::whiteColor());
    // Two black bars, the second under a frosted pane.
    addView({{20, 20}, {2, 30}}, UIColor::blackColor());
    addView({{20, 120}, {2, 30}}, UIColor::blackColor());
    // The pane spans y 100 to 170 with white at alpha 0.2. So the second bar, at y 120 to 150,
    // lies under it and the first does not.
    auto pane = addView({{0, 100}, {375, 70}}, UIColor::colorWithWhite(1, 0.2));
    setBackdropBlurRadius(*pane->layer(), 20);
    host.runPending();
    auto shot = host.screenshot();
    EXPECT_GT(greySpread(shot, 10, 40, 35), 240) << "sharp where nothing covers it";
    int frosted = greySpread(shot, 10, 40, 135);
    EXPECT_LT(frosted, 60) << "a soft shade under the pane";
    EXPECT_GT(frosted, 2) << "yet still there";
    // Point 21,98 is just above the pane in the bar's column, where blurred grey would show if it
    // spread past the pane.
    EXPECT_TRUE(colorAt(shot, 21, 98).near(kWhite)) << "nothing bleeds out of the pane";
    EXPECT_TRUE(colorAt(shot, 200, 135).near(kWhite, 4)) << "far from the bar, the page's white";

    setBackdropBlurRadius(*pane->layer(), 0);
    host.runPending();
    // With radius 0 the bar shows through the 0.2 white tint. It stays sharp but lighter, at about
    // four fifths of the full spread.
    EXPECT_GT(greySpread(host.screenshot(), 10, 40, 135), 180) << "without the blur, seen through the tint";
}

}  // namespace
