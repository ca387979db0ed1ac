/*
 * Checks the app's progress overlay: how long a message stays, how one overlay replaces another,
 * and that its box holds every wrapped line on screen. It also checks which screen edges its mask
 * leaves free and that text under the box cannot be read through it. Further cases check that the
 * board helpers pick the overlay's kind and mask, along with the screen-width scale, hairline
 * layers and the spinner shown for loading without text. Each case runs in a headless host whose
 * time is advanced by hand, and the fixture dismisses any overlay left at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/UIView+ZWUtil.h"
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"
#include "AppCore/Base/VLScreen.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "testing/UIDriver.h"
#include "tests/support/Screenshots.h"
#include "uikit/CALayer.h"
#include "uikit/UIActivityIndicatorView.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "tests/support/ImagePixels.h"

namespace {

class ProgressOverlayTest : public ::testing::Test {
protected:
    void TearDown() override { ProgressHUD::dismiss(); }
    HeadlessHost host;
};

TEST_F(ProgressOverlayTest, SelfDismissTimeGrowsWithTheTextWithinOneToFiveSeconds) {
    struct Case { std::string text; double seconds; };
    // The cases fit a time of 0.5 s plus 0.06 s per character, kept within 1 to 5 s. Twenty
    // characters give 1.7 and sixty give 4.1. Five characters give 0.8, raised to 1, and a hundred
    // give 6.5, cut to 5. The six-character Chinese message gets 1 s, so characters are counted
    // rather than UTF-8 bytes, since 18 bytes would give 1.58.
    for (const Case& c : {Case{std::string(5, 'x'), 1}, Case{std::string(100, 'x'), 5}, Case{std::string(20, 'x'), 1.7},
                          Case{"网络连接失败", 1}, Case{std::string(60, 'x'), 4.1}}) {
        SCOPED_TRACE(c.text);
        ProgressHUD::showError(c.text, UIImage::imageNamed("error"), nullptr);
        ASSERT_TRUE(ProgressHUD::isVisible());
        // The overlay must still show 0.05 s before its time and be gone 0.05 s after it.
        host.advance(c.seconds - 0.05);
        EXPECT_TRUE(ProgressHUD::isVisible());
        host.advance(0.1);
        EXPECT_FALSE(ProgressHUD::isVisible());
    }
}

TEST_F(ProgressOverlayTest, LoadingStaysUntilDismissedAndANewOverlayReplacesIt) {
    ProgressHUD::showLoading("加载中...", ProgressHUD::ExcludeTopAndBottom);
    // A loading overlay has no timer, so a minute later it is still shown.
    host.advance(60);
    EXPECT_TRUE(ProgressHUD::isVisible());
    EXPECT_EQ(ProgressHUD::kind(), ProgressHUD::Kind::Loading);

    ProgressHUD::showSuccess("ok", nullptr, nullptr);
    EXPECT_EQ(ProgressHUD::kind(), ProgressHUD::Kind::Success);
    int overlays = 0;
    // The window holds one overlay, so the success overlay replaced the loading one rather than
    // stacking on it.
    for (const auto& v : host.window()->subviews()) overlays += v->accessibilityIdentifier() == "ProgressHUD";
    EXPECT_EQ(overlays, 1);
    host.advance(1.01);
    EXPECT_FALSE(ProgressHUD::isVisible());

    // A loading overlay shown after a status one is not cut short by the old timer.
    ProgressHUD::showStatus("saved");
    ProgressHUD::showLoading("wait", ProgressHUD::CoverAll);
    host.advance(10);
    EXPECT_TRUE(ProgressHUD::isVisible());
}

// True when inner lies wholly inside outer, shared edges included.
bool lies(CGRect inner, CGRect outer) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

// The shop's longer messages wrap: the box grows to show every line, and stays on screen.
TEST_F(ProgressOverlayTest, TheBoxFitsEveryLineOfItsText) {
    UIDriver driver(host);
    constexpr CGFloat kMargin = 8;
    auto board = std::make_shared<QXViewBoard>();
    const std::string overlong(600, 'w');
    struct Case {
        const char* name;
        std::function<void()> show;
        bool fitsOnScreen;
    } cases[] = {
        {"add-to-cart", [&] { showSuccess(*board, "添加成功,在购物车等亲~"); }, true},
        {"one line", [&] { showSuccess(*board, "成功"); }, true},
        {"shop's long message",
         [&] { showError(*board, "该商品每人限购5件，您的购物车中已有5件，请先结算购物车中的商品后再来购买"); }, true},
        {"status without a picture",
         [&] { showWithStatus(*board, "分享失败，请确认已安装微信客户端后再试一次，或选择其他分享方式"); }, true},
        {"loading", [&] { showLoadingWithStatus(*board, "正在提交订单并等待支付结果，请稍候..."); }, true},
        {"longer than the screen", [&] { showError(*board, overlong); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        host.runPending();
        auto text = driver.findByAccessibilityIdentifier("ProgressHUD.text");
        ASSERT_TRUE(text);
        auto box = text->superview();
        const CGRect frame = text->frame();
        // The lines, centred in the text's frame, keep the box's margin to its edges.
        const CGFloat needed = text->sizeThatFits(CGSizeMake(frame.size.width, 0)).height;
        const CGRect lines = CGRectMake(frame.origin.x, frame.midY() - needed / 2, frame.size.width, needed);
        const CGRect inner = CGRectMake(kMargin, kMargin, box->bounds().size.width - 2 * kMargin,
                                        box->bounds().size.height - 2 * kMargin);
        // The overlong text cannot fit, so it is held only to the checks that follow: text inside
        // its box, picture above the text, and box inside the mask.
        if (c.fitsOnScreen) {
            EXPECT_GE(frame.size.height, needed);
            EXPECT_TRUE(lies(lines, inner)) << "lines " << lines.minY() << " to " << lines.maxY() << " in a box of "
                                            << box->bounds().size.height;
        }
        if (std::getenv("VELMORA_KEEP_SCREENSHOTS"))
            driver.writeScreenshot(screenshotPath("overlay-" + std::to_string(&c - cases) + ".png"));
        EXPECT_TRUE(lies(frame, box->bounds())) << "text reaches out of its box";
        if (auto image = driver.findByAccessibilityIdentifier("ProgressHUD.image")) {
            EXPECT_LE(image->frame().maxY(), frame.origin.y) << "picture over the text";
        }
        auto mask = ProgressHUD::maskView();
        EXPECT_TRUE(lies(box->frame(), mask->bounds())) << "box beyond the screen";
    }
}

TEST_F(ProgressOverlayTest, MaskLeavesTheChosenEdgesUncovered) {
    struct Case { int exclusion; CGRect frame; };
    // The frames imply a 64-point strip at the top and a 49-point one at the bottom: 667 − 64 =
    // 603, 667 − 49 = 618 and 667 − 64 − 49 = 554.
    for (Case c : {Case{ProgressHUD::CoverAll, CGRectMake(0, 0, 375, 667)},
                   Case{ProgressHUD::ExcludeTop, CGRectMake(0, 64, 375, 603)},
                   Case{ProgressHUD::ExcludeBottom, CGRectMake(0, 0, 375, 618)},
                   Case{ProgressHUD::ExcludeTopAndBottom, CGRectMake(0, 64, 375, 554)}}) {
        ProgressHUD::showLoading("x", c.exclusion);
        auto mask = ProgressHUD::maskView();
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask->frame(), c.frame) << c.exclusion;
        EXPECT_TRUE(mask->isUserInteractionEnabled());
        // Touches on an uncovered edge go past the overlay.
        auto hit = host.window()->hitTest(CGPointMake(10, 20), nullptr);
        EXPECT_EQ(hit == mask || (hit && hit->isDescendantOfView(mask.get())), c.frame.origin.y == 0) << c.exclusion;
    }
}

// The overlay's box over large black text, against the same box over plain white: what lies
// under it may at most darken it a little as a soft shade; no edge of that text shows.
TEST_F(ProgressOverlayTest, TextUnderTheBoxDoesNotReadThrough) {
    auto page = std::make_shared<UIView>(host.window()->bounds());
    page->setBackgroundColor(UIColor::whiteColor());
    host.window()->addSubview(page);
    auto under = std::make_shared<UILabel>(CGRectMake(20, 200, 335, 260));
    under->setText("支付宝支付尔莫推荐支付宝支付尔莫推荐支付宝支付尔莫推荐支付宝支付");
    under->setFont(UIFont::boldSystemFontOfSize(30));
    under->setNumberOfLines(0);
    page->addSubview(under);

    struct Case { const char* name; std::function<void()> show; };
    const Case cases[] = {
        {"loading", [] { ProgressHUD::showLoading("等待支付结果5", ProgressHUD::ExcludeTopAndBottom); }},
        {"success", [] { ProgressHUD::showSuccess("删除成功", UIImage::imageNamed("ProgressHUD.bundle/success"), UIColor::greenColor()); }},
        {"error", [] { ProgressHUD::showError("网络连接失败", UIImage::imageNamed("ProgressHUD.bundle/error"), nullptr); }},
        {"status", [] { ProgressHUD::showStatus("已加入购物车"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // Each overlay is shot twice, once over the bold text and once with it hidden, so the two
        // shots differ only in what lies under the box.
        under->setHidden(false);
        host.runPending();
        auto overText = host.screenshot();
        host.writeScreenshot(screenshotPath(std::string("overlay_over_text_") + c.name + ".png"));
        under->setHidden(true);
        host.runPending();
        auto overWhite = host.screenshot();
        ASSERT_TRUE(overText && overWhite);

        auto box = ProgressHUD::maskView()->subviews().at(0);
        const double scale = overText->scale();
        // Inside the round corners.
        const CGRect points = CGRectInset(box->convertRectToView(box->bounds(), host.window().get()), 8, 8);
        // A grey level weighted 30% red, 60% green and 10% blue, in whole levels.
        auto lightness = [](const RGBA& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; };
        const int x0 = int(points.minX() * scale), x1 = int(points.maxX() * scale);
        const int y0 = int(points.minY() * scale), y1 = int(points.maxY() * scale);
        // The box's own tint over white; its own picture and text (and their soft edges,
        // which blend with whatever lies under them) are left out of the comparison.
        const int tint = lightness(pixel(*overWhite, x0, y0));
        auto bare = [&](int x, int y) { return std::abs(lightness(pixel(*overWhite, x, y)) - tint) <= 1; };
        auto shade = [&](int x, int y) { return lightness(pixel(*overWhite, x, y)) - lightness(pixel(*overText, x, y)); };
        int darkest = 0, sharpest = 0, compared = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // A pixel is compared only if it and its right and lower neighbours match that
                // tint over white. This leaves out the box's picture, its text and their soft
                // edges, and keeps the x + 1 and y + 1 reads for shade meaningful.
                if (!bare(x, y) || !bare(x + 1, y) || !bare(x, y + 1)) continue;
                ++compared;
                const int here = shade(x, y);
                // darkest is the largest shift any compared pixel shows. sharpest is the largest
                // jump in shift between neighbours, which an edge of the text underneath would
                // produce.
                darkest = std::max(darkest, std::abs(here));
                sharpest = std::max({sharpest, std::abs(here - shade(x + 1, y)), std::abs(here - shade(x, y + 1))});
            }
        // More than half the inset area must be compared, or the limits below would test little.
        EXPECT_GT(compared, (x1 - x0) * (y1 - y0) / 2);
        // Black text through a 20% window differs by 51 levels, edge to edge; frosted, it is a
        // shade that changes by a level or two from one pixel to the next.
        EXPECT_LE(darkest, 40);
        EXPECT_LE(sharpest, 3);
    }
    page->removeFromSuperview();
}

TEST(ScreenMetricsTest, FixPixScalesFromA320PointDesign) {
    VLScreen::share().setWidth(375);
    // 100 × 375 / 320 = 117.1875; at the 320-point width the value is unchanged.
    EXPECT_FLOAT_EQ(VLScreen::fixPix(100), 117.1875f);
    VLScreen::share().setWidth(320);
    EXPECT_FLOAT_EQ(VLScreen::fixPix(100), 100);
}

TEST(HairlineTest, EachUndrawRemovesOneLine) {
    UIView view(CGRectMake(0, 0, 100, 100));
    auto first = drawLineInRect(view, CGRectMake(0, 0, 100, 0.5));
    drawLineInRect(view, CGRectMake(0, 99.5, 100, 0.5));
    EXPECT_EQ(first->name(), "LineLayer");
    // Two draws leave two sublayers. Each undraw then takes one away, and a third undraw on the
    // empty list must not fail.
    EXPECT_EQ(view.layer()->sublayers().size(), 2u);
    undrawLine(view);
    EXPECT_EQ(view.layer()->sublayers().size(), 1u);
    undrawLine(view);
    EXPECT_TRUE(view.layer()->sublayers().empty());
    undrawLine(view);  // nothing left: nothing happens
}

}  // namespace

namespace {

TEST(BoardOverlayTest, EachBoardCallShowsItsKindAndAnyBoardHidesIt) {
    HeadlessHost host;
    auto first = std::make_shared<QXViewBoard>();
    auto second = std::make_shared<QXViewBoard>();
    showLoadingWithStatus(*first, "加载中");
    // Loading from a board leaves the top and bottom uncovered unless a mask value is passed; 0
    // covers everything.
    EXPECT_EQ(ProgressHUD::exclusion(), ProgressHUD::ExcludeTopAndBottom);
    showLoadingWithStatusMaskWithout(*first, "加载中", 0);
    EXPECT_EQ(ProgressHUD::exclusion(), ProgressHUD::CoverAll);
    // A board that did not show the overlay can still hide it.
    hideHud(*second);
    EXPECT_FALSE(ProgressHUD::isVisible());

    showError(*first, "密码错误");
    EXPECT_EQ(ProgressHUD::kind(), ProgressHUD::Kind::Error);
    showSuccess(*first, "成功");
    EXPECT_EQ(ProgressHUD::kind(), ProgressHUD::Kind::Success);
    showWithStatus(*first, "hello");
    EXPECT_EQ(ProgressHUD::kind(), ProgressHUD::Kind::Status);
    EXPECT_EQ(ProgressHUD::exclusion(), ProgressHUD::ExcludeTopAndBottom);
    // Status messages time out too: the five-character one is gone after 1.01 s.
    host.advance(1.01);
    EXPECT_FALSE(ProgressHUD::isVisible());
}

TEST_F(ProgressOverlayTest, LoadingWithoutTextShowsASpinnerInsteadOfAnEmptyBox) {
    UIDriver driver(host);
    // With empty text the overlay shows one animating, visible spinner; once it has text, no
    // spinner is left.
    ProgressHUD::showLoading("", ProgressHUD::ExcludeTopAndBottom);
    host.runPending();
    auto spinners = driver.findAllOfType<UIActivityIndicatorView>();
    ASSERT_EQ(spinners.size(), 1u);
    EXPECT_TRUE(spinners[0]->isAnimating());
    EXPECT_TRUE(driver.isVisible(*spinners[0]));

    ProgressHUD::showLoading("加载中...", ProgressHUD::ExcludeTopAndBottom);
    EXPECT_TRUE(driver.findAllOfType<UIActivityIndicatorView>().empty());
}

}  // namespace
