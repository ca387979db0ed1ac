/*
 * Drives a headless host's window through a UI test driver: taps found by text or by view,
 * searches, long presses and waiting on the main run loop. The fixture's SetUp puts one button in
 * the window whose touch-up-inside handler bumps `taps`, so each test reads that counter to learn
 * whether an action reached the control. `cover` adds an opaque white view above whatever the
 * window already holds, so it can block the button from hit testing. A driver action returns a
 * result that tests as false on failure and carries a message, which the tests search for a
 * phrase.
 */
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UILongPressGestureRecognizer.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"

namespace {

class DriverTest : public testing::Test {
protected:
    void SetUp() override {
        button = std::make_shared<UIButton>(CGRect{{20, 100}, {120, 44}});
        button->setTitle("登录");
        // The fixture itself is the target; every touch-up-inside delivered to the button adds one
        // to `taps`.
        button->addTarget(this, [this](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
        host.window()->addSubview(button);
    }
    std::shared_ptr<UIView> cover(CGRect frame) {
        auto view = std::make_shared<UIView>(frame);
        view->setBackgroundColor(UIColor::whiteColor());
        host.window()->addSubview(view);
        return view;
    }
    HeadlessHost host;
    // Declared after `host`, so the host is already constructed when the driver is built from it.
    UIDriver driver{host};
    std::shared_ptr<UIButton> button;
    int taps = 0;
};

TEST_F(DriverTest, TapsReachControlsThroughHitTesting) {
    auto result = driver.tapText("登录");
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(taps, 1);
    // A label inside the button passes the touch on to it.
    ASSERT_TRUE(driver.tap(button->titleLabel()));
    EXPECT_EQ(taps, 2);
}

TEST_F(DriverTest, FailedTapsSayWhy) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* says;
    } cases[] = {
        {"hidden", [&] { button->setHidden(true); }, "is hidden"},
        {"disabled", [&] { button->setEnabled(false); }, "is disabled"},
        {"covered", [&] { cover({{0, 0}, {375, 300}}); }, "is covered by UIView (0, 0, 375, 300)"},
        {"off screen", [&] { button->setFrame({{500, 100}, {120, 44}}); }, "is off screen"},
        {"removed", [&] { button->removeFromSuperview(); }, "is not in a window"},
    };
    for (auto& c : cases) {
        // Builds a fresh button for each case, since the end of the previous case removed every
        // subview of the window.
        SetUp();
        c.setUp();
        auto result = driver.tap(button);
        EXPECT_FALSE(result) << c.what;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << c.what << ": " << result.message;
        // A refused tap must deliver no touch at all, so the counter stays at zero.
        EXPECT_EQ(taps, 0) << c.what;
        // Loops over a copy of the subview list, because each removal changes the window's own
        // list.
        for (auto& view : std::vector(host.window()->subviews())) view->removeFromSuperview();
    }
    // Text that matches nothing and a null view both come back as failures.
    EXPECT_FALSE(driver.tapText("没有这个"));
    EXPECT_FALSE(driver.tap(nullptr));
}

TEST_F(DriverTest, FindingPutsVisibleViewsFirst) {
    auto hiddenLabel = std::make_shared<UILabel>(CGRect{{0, 0}, {100, 20}});
    hiddenLabel->setText("购物车");
    hiddenLabel->setHidden(true);
    auto shownLabel = std::make_shared<UILabel>(CGRect{{0, 30}, {100, 20}});
    shownLabel->setText("购物车");
    shownLabel->setAccessibilityIdentifier("cart");
    host.window()->addSubview(hiddenLabel);
    host.window()->addSubview(shownLabel);

    auto all = driver.findAllByText("购物车");
    ASSERT_EQ(all.size(), 2u);
    // The shown label comes first even though the hidden one was added earlier.
    EXPECT_EQ(all.front(), shownLabel);
    EXPECT_FALSE(driver.isVisible(*hiddenLabel));
    EXPECT_EQ(driver.findByAccessibilityIdentifier("cart"), shownLabel);
    EXPECT_EQ(driver.findByTextContaining("物车"), shownLabel);
    EXPECT_EQ(driver.findAllOfType<UIButton>().size(), 1u);
    EXPECT_EQ(driver.findAllByClass("UILabel").size(), 3u);  // two, and the button's title

    std::string tree = driver.viewTree();
    EXPECT_NE(tree.find("UIButton \"登录\" (20, 100, 120, 44)"), std::string::npos) << tree;
    EXPECT_NE(tree.find("UILabel \"购物车\" (0, 0, 100, 20) hidden"), std::string::npos) << tree;
}

TEST_F(DriverTest, LongPressHoldsOnTheClock) {
    int began = 0;
    auto press = std::make_shared<UILongPressGestureRecognizer>([&](UIGestureRecognizer& g) {
        if (g.state() == UIGestureRecognizerState::Began) ++began;
    });
    button->addGestureRecognizer(press);
    // A 0.2-second hold does not begin the recognizer but a 1.0-second hold does, so its threshold
    // lies between the two.
    ASSERT_TRUE(driver.longPress(button, 0.2));
    EXPECT_EQ(began, 0);
    ASSERT_TRUE(driver.longPress(button, 1.0));
    EXPECT_EQ(began, 1);
}

TEST_F(DriverTest, RunUntilServesTheMainQueue) {
    bool done = false;
    RunLoop::main().dispatchAsync([&] { done = true; });
    // The queued block runs only while `runUntil` serves the main queue; a predicate that never
    // holds returns false once the 0.05-second limit passes.
    EXPECT_TRUE(driver.runUntil([&] { return done; }, 1));
    EXPECT_FALSE(driver.runUntil([] { return false; }, 0.05));
}

}  // namespace
