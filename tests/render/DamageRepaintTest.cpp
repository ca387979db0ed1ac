// A frame paints only the rectangles where layers changed: the pixels must be those of a
// full repaint, and a small change must cost a small rectangle.

#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <vector>

#include "host/HeadlessHost.h"
#include "render/Renderer.h"
#include "uikit/UILabel.h"
#include "uikit/CALayer+Backdrop.h"
#include "uikit/UIView.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIFont.h"

namespace {

struct Scene {
    Scene() {
        auto& root = *host.window();
        root.setBackgroundColor(UIColor::colorWithRed(0.96, 0.96, 0.97, 1));
        card = view({{20, 40}, {200, 120}}, UIColor::whiteColor(), root);
        card->layer()->setCornerRadius(8);
        card->layer()->setShadowOpacity(0.4);
        card->layer()->setShadowOffset({2, 3});
        card->layer()->setShadowRadius(4);
        label = std::make_shared<UILabel>(CGRect{{12, 10}, {170, 22}});
        label->setText("限时特价 ¥59.90");
        label->setFont(UIFont::systemFontOfSize(15));
        card->addSubview(label);
        badge = view({{170, -8}, {40, 20}}, UIColor::redColor(), *card);  // stands out of the card
        clip = view({{40, 200}, {120, 120}}, UIColor::blueColor(), root);
        clip->setClipsToBounds(true);
        inner = view({{60, 60}, {100, 100}}, UIColor::greenColor(), *clip);
        faded = view({{200, 220}, {120, 90}}, UIColor::orangeColor(), root);
        faded->setAlpha(0.6);
        view({{10, 10}, {50, 30}}, UIColor::purpleColor(), *faded);
        turned = view({{230, 420}, {80, 40}}, UIColor::brownColor(), root);
        turned->setTransform(CGAffineTransformMakeRotation(0.3));
        speck = view({{100, 590}, {1, 1}}, UIColor::colorWithWhite(0.5, 1), root);  // under the frost
        frost = view({{0, 560}, {375, 64}}, UIColor::colorWithWhite(0.97, 0.85), root);
        setBackdropBlurRadius(*frost->layer(), 20);
    }
    static std::shared_ptr<UIView> view(CGRect frame, std::shared_ptr<UIColor> color, UIView& parent) {
        auto v = std::make_shared<UIView>(frame);
        v->setBackgroundColor(std::move(color));
        parent.addSubview(v);
        return v;
    }
    // Both renderers draw the screen as it is now; answers how many pixels differ (the
    // first of them in first).
    int differing() {
        host.runPending();
        cairo_surface_t* a = host.renderer().renderScreen(host.size(), {host.window().get()});
        cairo_surface_t* b = full.renderScreen(host.size(), {host.window().get()});
        int count = 0;
        for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
            auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
            auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
            for (int x = 0; x < cairo_image_surface_get_width(a); ++x) {
                if (ra[x] == rb[x]) continue;
                if (!count++) first = {double(x), double(y)};
            }
        }
        return count;
    }
    long damagedPixels() {
        long area = 0;
        for (auto& d : host.renderer().lastDamage()) area += long(d.width) * d.height;
        return area;
    }

    HeadlessHost host;
    Renderer full{2};
    CGPoint first{-1, -1};
    std::shared_ptr<UIView> card, badge, clip, inner, faded, turned, speck, frost;
    std::shared_ptr<UILabel> label;
};

TEST(DamageRepaintTest, EachKindOfChangeLeavesTheFullRepaintsPixels) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        double animate = 0;  // seconds to move the clock on, half way through an animation
    };
    const Case cases[] = {
        {"label text", [](Scene& s) { s.label->setText("已售罄"); }},
        {"card moved", [](Scene& s) { s.card->setFrame({{60, 300}, {200, 120}}); }},
        {"badge removed", [](Scene& s) { s.badge->removeFromSuperview(); }},
        {"card hidden", [](Scene& s) { s.card->setHidden(true); }},
        {"order changed", [](Scene& s) { s.host.window()->bringSubviewToFront(s.clip.get()); s.clip->setFrame({{30, 60}, {120, 120}}); }},
        {"opacity of a parent", [](Scene& s) { s.faded->setAlpha(0.2); }},
        {"shadow", [](Scene& s) { s.card->layer()->setShadowOffset({-6, 10}); }},
        {"turned further", [](Scene& s) { s.turned->setTransform(CGAffineTransformMakeRotation(1.2)); }},
        {"clipped child moved", [](Scene& s) { s.inner->setFrame({{-30, -30}, {100, 100}}); }},
        {"parent's colour", [](Scene& s) { s.card->setBackgroundColor(UIColor::yellowColor()); }},
        // Whatever changes under a frosted layer blurs anew all it covers.
        {"under the frost", [](Scene& s) { s.card->setFrame({{20, 540}, {200, 120}}); }},
        {"frost moved", [](Scene& s) { s.frost->setFrame({{0, 400}, {375, 64}}); }},
        {"sliding", [](Scene& s) { UIView::animateWithDuration(0.3, [&] { s.card->setFrame({{100, 500}, {200, 120}}); }); }, 0.1},
        {"fading out", [](Scene& s) { UIView::animateWithDuration(0.3, [&] { s.faded->setAlpha(0); }); }, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.full.setFullRepaint(true);
        ASSERT_EQ(scene.differing(), 0);
        c.change(scene);
        EXPECT_EQ(scene.differing(), 0) << "first at pixel " << scene.first.x << ", " << scene.first.y;
        if (c.animate > 0) {
            scene.host.advance(c.animate);
            EXPECT_EQ(scene.differing(), 0) << "mid-animation";
            scene.host.advance(1);
            EXPECT_EQ(scene.differing(), 0) << "animation ended";
        }
    }
}

TEST(DamageRepaintTest, AChangedLabelRepaintsItsRectangleOnly) {
    Scene scene;
    scene.differing();
    scene.label->setText("库存 12 件");
    EXPECT_EQ(scene.differing(), 0);
    ASSERT_FALSE(scene.host.renderer().lastFrameReused());
    // The label is 170 x 22 points, at 2 pixels a point, with a pixel of margin around.
    EXPECT_LE(scene.damagedPixels(), long(172 * 2 * 24 * 2));
    EXPECT_GT(scene.damagedPixels(), 0);

    EXPECT_EQ(scene.differing(), 0);  // nothing changed: the same frame, nothing painted
    EXPECT_TRUE(scene.host.renderer().lastFrameReused());
    EXPECT_TRUE(scene.host.renderer().lastDamage().empty());
}

// A frame walks only the layers under a change; those it passes over keep what the walk
// before saw of them. Changes that come later, deep in what was passed over, or that reach
// it from elsewhere, still paint the full repaint's pixels.
TEST(DamageRepaintTest, ChangesAfterFramesThatPassedOverUnchangedLayersLeaveTheFullRepaintsPixels) {
    struct Case {
        const char* name;
        std::vector<std::function<void(Scene&)>> steps;  // a frame after each
    };
    const Case cases[] = {
        {"deep in what the frame before passed over",
         {[](Scene& s) { s.label->setText("已售罄"); }, [](Scene& s) { s.inner->setFrame({{10, 10}, {40, 40}}); }}},
        {"moved to another parent", {[](Scene& s) { s.clip->addSubview(s.badge); }}},
        {"hidden, changed, shown",
         {[](Scene& s) { s.card->setHidden(true); }, [](Scene& s) { s.label->setText("库存 3 件"); },
          [](Scene& s) { s.card->setHidden(false); }}},
        {"over the soft edge of a view left alone", {[](Scene& s) { s.faded->setFrame({{180, 400}, {120, 90}}); }}},
        {"a child added to a view passed over",
         {[](Scene& s) { s.label->setText("已售罄"); },
          [](Scene& s) { Scene::view({{5, 5}, {20, 20}}, UIColor::blackColor(), *s.inner); }}},
        {"clipped off the screen and back",
         {[](Scene& s) { s.clip->setFrame({{-200, 200}, {120, 120}}); }, [](Scene& s) { s.label->setText("已售罄"); },
          [](Scene& s) { s.clip->setFrame({{40, 200}, {120, 120}}); }}},
        {"an animation deep in what was passed over",
         {[](Scene& s) { s.label->setText("已售罄"); },
          [](Scene& s) {
              UIView::animateWithDuration(0.3, [&] { s.inner->setFrame({{0, 0}, {60, 60}}); });
              s.host.advance(0.1);
          },
          [](Scene& s) { s.host.advance(1); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.full.setFullRepaint(true);
        ASSERT_EQ(scene.differing(), 0);
        for (std::size_t step = 0; step < c.steps.size(); ++step) {
            c.steps[step](scene);
            EXPECT_EQ(scene.differing(), 0) << "step " << step << ", first at pixel " << scene.first.x << ", "
                                            << scene.first.y;
        }
    }
}

// Thousands of views that do not change cost a frame nothing: a small view moving over
// them is all the frame walks.
TEST(DamageRepaintTest, AFrameWalksWhatChangedNotEveryLayerInTheWindow) {
    Scene scene;
    scene.full.setFullRepaint(true);
    auto grid = Scene::view({{0, 0}, {375, 667}}, UIColor::clearColor(), *scene.host.window());
    for (int i = 0; i < 2000; ++i)
        Scene::view({{double(i % 40) * 9, double(i / 40) * 13}, {8, 12}}, UIColor::colorWithWhite(i % 7 / 7.0, 1), *grid);
    auto mover = Scene::view({{10, 10}, {30, 30}}, UIColor::redColor(), *scene.host.window());
    ASSERT_EQ(scene.differing(), 0);
    const auto& compositor = scene.host.renderer().compositor();
    EXPECT_GT(compositor.layersWalked(), 2000u);
    for (int frame = 1; frame <= 5; ++frame) {
        mover->setFrame({{10.0 + 40 * frame, 10.0 + 25 * frame}, {30, 30}});
        EXPECT_EQ(scene.differing(), 0) << "frame " << frame;
        EXPECT_LT(compositor.layersWalked(), 10u) << "frame " << frame;
    }
    // One of the thousands changed: the walk goes down to it alone.
    grid->subviews()[1234]->setBackgroundColor(UIColor::blueColor());
    EXPECT_EQ(scene.differing(), 0);
    EXPECT_LT(compositor.layersWalked(), 10u);
}

// A view too tall to keep a copy of, drawing circles down its length.
class TallDrawing : public UIView {
public:
    using UIView::UIView;
    void drawRect(CGRect) override {
        auto ctx = UIGraphicsGetCurrentContext();
        ctx->setFillColor(UIColor::purpleColor());
        for (double y = 0.3; y < bounds().size.height; y += 40.7) ctx->fillEllipseInRect({{10.3, y}, {30.5, 30.5}});
    }
};

// A view too tall to keep a copy of is drawn straight into each frame. One that draws
// nothing of its own (a long grid's container) is not painted again when a change beside
// it reaches its edge; one that draws keeps the pixels a full repaint gives either way.
TEST(DamageRepaintTest, ATallViewBesideAChangeIsPaintedAgainOnlyWhenItDrawsItself) {
    for (bool draws : {false, true}) {
        SCOPED_TRACE(draws ? "drawing" : "a container");
        Scene scene;
        scene.full.setFullRepaint(true);
        auto& root = *scene.host.window();
        std::shared_ptr<UIView> tall = draws ? std::make_shared<TallDrawing>(CGRect{{0, 330.5}, {375, 4000}})
                                             : std::make_shared<UIView>(CGRect{{0, 330.5}, {375, 4000}});
        root.addSubview(tall);
        for (int i = 0; i < 40; ++i)
            Scene::view({{60.0 + i % 4 * 70, 10.0 + i / 4 * 45}, {60, 40}}, UIColor::colorWithWhite(0.2 + i % 5 * 0.1, 1), *tall);
        // Its bottom edge lies within a pixel of the tall view's top.
        auto above = Scene::view({{0, 300}, {375, 30.7}}, UIColor::redColor(), root);
        ASSERT_EQ(scene.differing(), 0);
        for (auto colour : {UIColor::blueColor(), UIColor::greenColor()}) {
            above->setBackgroundColor(colour);
            EXPECT_EQ(scene.differing(), 0) << "first at pixel " << scene.first.x << ", " << scene.first.y;
            // The changed view's box, a pixel around it; not the tall view's part of the screen.
            if (!draws) {
                EXPECT_LE(scene.damagedPixels(), long(377 * 2 * 33 * 2));
            }
        }
    }
}

// The frosted layer keeps its blur with the pixels it came from: drawn again over the same
// pixels it copies the blur, over any other pixels it blurs afresh, and either way the frame
// is the full repaint's, which blurs afresh every time.
TEST(DamageRepaintTest, AFrostedLayerBlursAgainOnlyWhenThePixelsUnderItChange) {
    enum class Blur { kAfresh, kCopied, kNotDrawn };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        Blur expected;
    };
    const Case cases[] = {
        {"the frost's own colour", [](Scene& s) { s.frost->setBackgroundColor(UIColor::colorWithWhite(0.9, 0.8)); }, Blur::kCopied},
        {"a label on the frost", [](Scene& s) { Scene::view({{20, 20}, {40, 20}}, UIColor::redColor(), *s.frost); }, Blur::kCopied},
        {"the screen drawn in full", [](Scene& s) { s.host.renderer().invalidate(); }, Blur::kCopied},
        {"a label far above it", [](Scene& s) { s.label->setText("已售罄"); }, Blur::kNotDrawn},
        {"one point's shade under it", [](Scene& s) { s.speck->setBackgroundColor(UIColor::colorWithWhite(0.51, 1)); }, Blur::kAfresh},
        {"the frost moved", [](Scene& s) { s.frost->setFrame({{0, 400}, {375, 64}}); }, Blur::kAfresh},
        {"the frost grown", [](Scene& s) { s.frost->setFrame({{0, 560}, {375, 80}}); }, Blur::kAfresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.full.setFullRepaint(true);
        ASSERT_EQ(scene.differing(), 0);
        c.change(scene);
        EXPECT_EQ(scene.differing(), 0) << "first at pixel " << scene.first.x << ", " << scene.first.y;
        const auto& stats = scene.host.renderer().stats();
        Blur blur = stats.backdropsBlurred ? Blur::kAfresh : stats.backdropsReused ? Blur::kCopied : Blur::kNotDrawn;
        EXPECT_EQ(int(blur), int(c.expected)) << "0 afresh, 1 copied, 2 not drawn";
    }
}

// A view filling the window with an opaque colour hides the window's own drawing, which
// is then not painted; any view that does not quite hide it lets it show as a full repaint
// shows it.
TEST(DamageRepaintTest, OnlyWhatAnOpaqueViewFillingTheScreenHidesIsLeftUnpainted) {
    struct Case {
        const char* name;
        std::function<void(UIView&)> style;
    };
    const Case cases[] = {
        {"opaque", [](UIView&) {}},
        {"translucent", [](UIView& v) { v.setBackgroundColor(UIColor::colorWithWhite(1, 0.5)); }},
        {"round corners", [](UIView& v) { v.layer()->setCornerRadius(20); }},
        {"shorter than the screen", [](UIView& v) { v.setFrame({{0, 0}, {375, 600}}); }},
        {"moved aside", [](UIView& v) { v.setFrame({{10.5, 0}, {375, 667}}); }},
        {"faded", [](UIView& v) { v.setAlpha(0.5); }},
        {"turned", [](UIView& v) { v.setTransform(CGAffineTransformMakeRotation(0.05)); }},
        {"hidden", [](UIView& v) { v.setHidden(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.full.setFullRepaint(true);
        auto& root = *scene.host.window();
        root.setBackgroundColor(UIColor::redColor());
        auto board = std::make_shared<UIView>(CGRect{{0, 0}, {375, 667}});
        board->setBackgroundColor(UIColor::whiteColor());
        root.insertSubview(board, 0);
        c.style(*board);
        EXPECT_EQ(scene.differing(), 0) << "first at pixel " << scene.first.x << ", " << scene.first.y;
        scene.label->setText("已售罄");  // a small repaint over it
        EXPECT_EQ(scene.differing(), 0) << "first at pixel " << scene.first.x << ", " << scene.first.y;
    }
}

}  // namespace
