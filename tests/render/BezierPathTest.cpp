/*
 * Tests UIBezierPath through point containment and bounds, through the handling of invalid points
 * and widths, and through filling and clipping in an image context. Colours are read back in
 * points with colorAt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixelProbe.h"
#include "uikit/graphics/UIBezierPath.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

namespace {

// Each case builds a shape on a 100 by 40 box and probes one point. Corners fall outside ovals and
// rounded corners. A radius of 500 is capped, so the centre stays inside. The clockwise arc from 0
// to π covers the half at y 60 below its centre but not the half at y 40 above it.
TEST(BezierPathTest, ShapesContainWhatTheyCover) {
    CGRect box{{0, 0}, {100, 40}};
    struct Case {
        const char* what;
        std::shared_ptr<UIBezierPath> path;
        CGPoint point;
        bool inside;
    } cases[] = {
        {"rect centre", UIBezierPath::bezierPathWithRect(box), {50, 20}, true},
        {"rect outside", UIBezierPath::bezierPathWithRect(box), {101, 20}, false},
        {"oval corner", UIBezierPath::bezierPathWithOvalInRect(box), {2, 2}, false},
        {"oval centre", UIBezierPath::bezierPathWithOvalInRect(box), {50, 20}, true},
        {"rounded corner", UIBezierPath::bezierPathWithRoundedRect(box, 10), {1, 1}, false},
        {"only right corners: left stays square",
         UIBezierPath::bezierPathWithRoundedRectByRoundingCorners(box, UIRectCornerTopRight | UIRectCornerBottomRight, {10, 10}),
         {1, 1}, true},
        {"only right corners: right is round",
         UIBezierPath::bezierPathWithRoundedRectByRoundingCorners(box, UIRectCornerTopRight | UIRectCornerBottomRight, {10, 10}),
         {99, 1}, false},
        {"radius past half is capped", UIBezierPath::bezierPathWithRoundedRect(box, 500), {50, 20}, true},
        {"half disc", UIBezierPath::bezierPathWithArcCenter({50, 50}, 20, 0, M_PI, true), {50, 60}, true},
        {"other half", UIBezierPath::bezierPathWithArcCenter({50, 50}, 20, 0, M_PI, true), {50, 40}, false},
    };
    for (auto& c : cases) EXPECT_EQ(c.path->containsPoint(c.point), c.inside) << c.what;

    CGRect oval = UIBezierPath::bezierPathWithOvalInRect(box)->bounds();
    EXPECT_NEAR(oval.size.width, 100, 0.01);
    EXPECT_NEAR(oval.size.height, 40, 0.01);
    EXPECT_EQ(UIBezierPath::bezierPath()->bounds(), CGRectZero);
}

TEST(BezierPathTest, BadPointsAreLeftOut) {
    auto path = UIBezierPath::bezierPath();
    // A NaN point and an arc with a negative radius add nothing, so the path stays empty.
    path->addLineToPoint({double(NAN), 3});
    path->addArcWithCenter({0, 0}, -5, 0, 1, true);
    EXPECT_TRUE(path->isEmpty());
    // A negative width is refused, so the width still reads 1 afterwards.
    path->setLineWidth(-2);
    EXPECT_EQ(path->lineWidth(), 1);
    path->fill();  // no context open: nothing happens
}

TEST(BezierPathTest, FillsAndClipsInTheCurrentContext) {
    // At scale 2 the image is 80 by 80 pixels, but the probes below are in points.
    UIGraphicsBeginImageContextWithOptions({40, 40}, false, 2);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::redColor());
    UIBezierPath::bezierPathWithRoundedRectByRoundingCorners({{0, 0}, {40, 40}}, UIRectCornerBottomLeft, {20, 20})->addClip();
    UIGraphicsGetCurrentContext()->fillRect({{0, 0}, {40, 40}});
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // Only the bottom-left corner is rounded. Its corner point stays white while the other corners
    // are filled red.
    EXPECT_TRUE(colorAt(image, 1, 1).near(kRed));
    EXPECT_TRUE(colorAt(image, 1, 39).near(kWhite));
    EXPECT_TRUE(colorAt(image, 39, 39).near(kRed));
}

}  // namespace
