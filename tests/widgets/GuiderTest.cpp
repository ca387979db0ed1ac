/*
 * Checks the first-run guide that QNGuider::AddGuider lays over a root view: it fades in, marks
 * itself in the user defaults, pages by horizontal swipes and leaves only through the button on
 * its fourth page. SetUp fixes the screen size, clears the stored key and renders the black root
 * once. Each test then moves the host clock past every animation before it reads state.
 */
#include "WidgetFixture.h"

#include "../support/ImagePixels.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Guider/QNGuider.h"
#include "foundation/UserDefaults.h"
#include "uikit/CALayer.h"
#include "uikit/CATransition.h"
#include "uikit/UIImageView.h"
#include "uikit/UIPageControl.h"
#include "uikit/graphics/UIColor.h"

namespace {

class GuiderTest : public WidgetTest {
protected:
    void SetUp() override {
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
        NSUserDefaults::standardUserDefaults().removeObjectForKey(QNGuider::kShownKey);
        root = std::make_shared<UIView>(host.window()->bounds());
        root->setBackgroundColor(UIColor::blackColor());
        host.window()->addSubview(root);
        // The guide's fade blends over this rendered black root, which is why the half-way dot
        // reads grey rather than white.
        host.screenshot();  // what the screen showed before the guide
    }
    std::shared_ptr<QNGuider> guide() {
        auto guides = driver.findAllOfType<QNGuider>();
        return guides.empty() ? nullptr : guides.front();
    }
    void swipe(bool towardsNext) {
        ASSERT_TRUE(towardsNext ? driver.drag({330, 300}, {40, 300}) : driver.drag({40, 300}, {330, 300}));
        host.advance(1);
    }
    std::shared_ptr<UIView> root;
};

TEST_F(GuiderTest, ShowsOnceFadingInAndMarksItselfAtOnce) {
    QNGuider::AddGuider(root);
    ASSERT_TRUE(guide());
    // The key is written at once, while the guide is still fading in.
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().objectForKey("guider1.0").text(), "guider1.0");
    auto transition = root->layer()->animationForKey("animation");
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->duration, 0.5);
    // Half way the guide is blended over the black screen shown before it: its selected
    // page dot (white) is grey.
    auto dots = guide()->pageControl();
    CGRect dot = dots->convertRectToView(dots->rectForDot(0), nullptr);
    // Screenshots hold two pixels per point, so the dot's centre in points is doubled.
    int x = static_cast<int>(dot.midX() * 2), y = static_cast<int>(dot.midY() * 2);
    host.advance(0.25);
    auto middle = pixel(*host.screenshot(), x, y);
    host.advance(0.3);
    auto after = pixel(*host.screenshot(), x, y);
    EXPECT_LT(middle.r + middle.g + middle.b, after.r + after.g + after.b);
    EXPECT_GT(middle.r + middle.g + middle.b, 0);
    keepScreenshot("guide");

    // The view is gone, yet a second AddGuider adds nothing, so the stored key alone blocks
    // another showing.
    guide()->removeFromSuperview();
    QNGuider::AddGuider(root);
    EXPECT_FALSE(guide());
}

TEST_F(GuiderTest, TheFourthPageUncoversTheRearBackgroundAndOnlyItsTapDismisses) {
    QNGuider::AddGuider(root);
    auto shown = guide();
    ASSERT_TRUE(shown);
    host.advance(1);
    ASSERT_TRUE(driver.tapPoint({187, 300}));  // the first page: nothing
    host.advance(1);
    EXPECT_EQ(shown->alpha(), 1);
    for (int page = 1; page <= 3; ++page) {
        swipe(true);
        EXPECT_EQ(shown->nowIndex(), page);
        EXPECT_EQ(shown->pageControl()->currentPage(), page);
        // The front background stays opaque on indexes 1 and 2 and is fully transparent on index
        // 3, the fourth page.
        EXPECT_EQ(shown->frontBackground()->alpha(), page == 3 ? 0 : 1);
    }
    swipe(false);
    EXPECT_EQ(shown->nowIndex(), 2);
    EXPECT_EQ(shown->frontBackground()->alpha(), 0);
    swipe(true);
    keepScreenshot("guide-last-page");
    ASSERT_TRUE(driver.tapText("立即进入"));
    host.advance(0.35);
    EXPECT_GT(shown->layer()->presentation().opacity, 0);
    EXPECT_TRUE(shown->superview());
    host.advance(0.4);
    EXPECT_FALSE(shown->superview());
}

}  // namespace
