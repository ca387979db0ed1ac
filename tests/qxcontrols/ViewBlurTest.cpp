/*
 * Tests the blur category on UIView: its associated-object keys, its defaults, and two back-ends
 * chosen by system version. Under the host's default version it builds a visual effect view with a
 * vibrancy view inside it, placed above the view's content. Under 7.1.2 it uses a translucent
 * toolbar whose layer sits beneath the content. Each test gets a fresh 200x100 view, and TearDown
 * resets HostDevice so the version set by the toolbar test does not leak into others.
 */
#include <gtest/gtest.h>

#include "QXControls/Categories/UIView/UIView+Blur.h"
#include "foundation/HostDevice.h"
#include "uikit/UILabel.h"
#include "uikit/UIToolbar.h"

namespace {

class ViewBlur : public ::testing::Test {
protected:
    void TearDown() override { HostDevice::current().reset(); }
    // A fixed frame lets the blur view's frame be compared with the view's bounds.
    std::shared_ptr<UIView> view = std::make_shared<UIView>(CGRectMake(0, 0, 200, 100));
};

}  // namespace

TEST_F(ViewBlur, KeysAreTheirOwnNames) {
    // Each key's string is the same as its own identifier.
    EXPECT_STREQ(blurBackgroundKey, "blurBackgroundKey");
    EXPECT_STREQ(blurVibrancyBackgroundKey, "blurVibrancyBackgroundKey");
    EXPECT_STREQ(blurTintColorKey, "blurTintColorKey");
    EXPECT_STREQ(blurTintColorIntensityKey, "blurTintColorIntensityKey");
    EXPECT_STREQ(blurTintColorLayerKey, "blurTintColorLayerKey");
    EXPECT_STREQ(blurStyleKey, "blurStyleKey");
}

TEST_F(ViewBlur, DefaultsOfAViewThatNeverSetThem) {
    // Unset defaults are an intensity of 0.3, style 0 and a tint colour with zero alpha.
    EXPECT_DOUBLE_EQ(blurTintColorIntensity(*view), 0.3);
    EXPECT_EQ(blurStyle(*view), 0);
    auto tint = blurTintColor(*view);
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->alpha(), 0);
    // Reading the tint colour stores its default on the view, while reading the intensity stores
    // nothing.
    EXPECT_EQ(view->associatedObject(std::string_view(blurTintColorKey)).objectAs<UIColor>(), tint);  // kept
    EXPECT_TRUE(view->associatedObject(std::string_view(blurTintColorIntensityKey)).isAbsent());  // not kept
}

TEST_F(ViewBlur, VisualEffectViewsAreBuiltOnceAndKeepTheirContent) {
    auto content = std::make_shared<UIView>();
    view->addSubview(content);
    enableBlur(*view, true);
    auto blur = std::dynamic_pointer_cast<UIVisualEffectView>(blurBackground(*view));
    ASSERT_NE(blur, nullptr);
    // The blur view is added last, so it lies in front of the content already there.
    EXPECT_EQ(view->subviews().back(), blur);  // above what the view had
    EXPECT_EQ(blur->frame(), view->bounds());
    auto vibrancy = blurVibrancyBackground(*view);
    ASSERT_NE(vibrancy, nullptr);
    EXPECT_EQ(vibrancy->superview(), blur->contentView());

    // A second enable reuses the stored blur view instead of building another.
    enableBlur(*view, true);
    EXPECT_EQ(blurBackground(*view), blur);

    auto label = std::make_shared<UILabel>();
    vibrancy->contentView()->addSubview(label);
    // Disabling removes and forgets the blur view but keeps the vibrancy view, so the next enable
    // can carry its content across.
    enableBlur(*view, false);
    EXPECT_EQ(blur->superview(), nullptr);
    EXPECT_EQ(blurBackground(*view), nullptr);
    EXPECT_EQ(blurVibrancyBackground(*view), vibrancy);

    enableBlur(*view, true);
    auto rebuilt = blurVibrancyBackground(*view);
    ASSERT_NE(rebuilt, vibrancy);
    // The rebuilt vibrancy view is a new object, yet the label added to the old one now sits in
    // its content view.
    EXPECT_EQ(label->superview(), rebuilt->contentView());
}

TEST_F(ViewBlur, StyleAndTintOnVisualEffects) {
    struct Case {
        QXBlurStyle style;
        UIBlurEffectStyle effect;
    };
    enableBlur(*view, true);
    // Styles 0, 1 and 2 map to ExtraLight, Light and Dark, and an out-of-range 7 also maps to
    // Dark.
    for (auto c : {Case{0, UIBlurEffectStyle::ExtraLight}, Case{1, UIBlurEffectStyle::Light}, Case{2, UIBlurEffectStyle::Dark},
                   Case{7, UIBlurEffectStyle::Dark}}) {
        setBlurStyle(*view, c.style);
        auto blur = std::dynamic_pointer_cast<UIVisualEffectView>(blurBackground(*view));
        ASSERT_NE(blur, nullptr);
        auto effect = std::dynamic_pointer_cast<UIBlurEffect>(blur->effect());
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->style(), c.effect) << c.style;
        // Each style change replaces the blur view, so the view, which has no other content here,
        // keeps exactly one subview.
        EXPECT_EQ(view->subviews().size(), 1u);  // the old blur view is gone
    }

    // The intensity is set before the colour; the content view's background then comes out red
    // with an alpha of 0.6, the intensity.
    setBlurTintColorIntensity(*view, 0.6);
    setBlurTintColor(*view, UIColor::redColor());
    auto background = std::dynamic_pointer_cast<UIVisualEffectView>(blurBackground(*view))->contentView()->backgroundColor();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->red(), 1);
    EXPECT_DOUBLE_EQ(background->alpha(), 0.6);
}

TEST_F(ViewBlur, ToolbarOnEarlierSystems) {
    HostDevice::current().setSystemVersion("7.1.2");
    enableBlur(*view, true);
    auto toolbar = std::dynamic_pointer_cast<UIToolbar>(blurBackground(*view));
    ASSERT_NE(toolbar, nullptr);
    // The toolbar's layer is inserted at index 0, beneath all content.
    EXPECT_EQ(view->layer()->sublayers().front(), toolbar->layer());  // under all content
    EXPECT_TRUE(toolbar->isTranslucent());
    EXPECT_TRUE(toolbar->clipsToBounds());
    // This path builds no vibrancy view.
    EXPECT_EQ(blurVibrancyBackground(*view), nullptr);

    // Style 2 turns the toolbar black translucent.
    setBlurStyle(*view, 2);
    EXPECT_EQ(toolbar->barStyle(), UIBarStyle::BlackTranslucent);
    setBlurTintColor(*view, UIColor::blueColor());
    auto layer = view->associatedObject(std::string_view(blurTintColorLayerKey)).objectAs<CALayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->superlayer(), toolbar->layer());
    // The tint layer's opacity is half the intensity: the default 0.3 gives 0.15, and an intensity
    // of 1 gives 0.5.
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.15);
    setBlurTintColorIntensity(*view, 1);
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.5);

    enableBlur(*view, false);
    EXPECT_EQ(toolbar->layer()->superlayer(), nullptr);
    // Unlike the effect path, where blurBackground becomes null, disabling only detaches the
    // toolbar and keeps it stored.
    EXPECT_EQ(blurBackground(*view), toolbar);  // kept for the next time
    enableBlur(*view, true);
    EXPECT_EQ(blurBackground(*view), toolbar);
}
