/*
 * Drives a four-tab shell of navigation controllers through a headless host and a UI driver, as a
 * user would. The tests tap controls, text and accessibility labels, push a detail board and come
 * back, and type into a text field in the title view. SetUp installs the tabs as the host window's
 * root and runs pending work, so the first layout is done before any test looks for views. After
 * changing bars or views, the tests run pending work again so the driver sees the laid-out result.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIActivityIndicatorView.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIPageControl.h"
#include "uikit/UIProgressView.h"
#include "uikit/UISwitch.h"
#include "uikit/UITabBarController.h"
#include "uikit/UITabBarItem.h"
#include "uikit/UIWindow.h"
#include "uikit/text/UITextField.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// A tab shell like the app's: tabs of navigation controllers under a tinted tab bar.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        tabs = std::make_shared<UITabBarController>();
        std::vector<std::shared_ptr<UIViewController>> navs;
        for (const char* title : {"首页", "分类", "购物车", "我的"}) {
            auto root = std::make_shared<UIViewController>();
            root->setTitle(title);
            root->tabBarItem()->setImage(UIImage::imageNamed(std::string("tab_") + title));
            navs.push_back(UINavigationController::initWithRootViewController(root));
        }
        tabs->setViewControllers(navs);
        // The tint is given as 0–255 components divided by 255.
        tabs->tabBar()->setTintColor(UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1));
        host.window()->setRootViewController(tabs);
        host.runPending();
    }
    // Every tab is built in SetUp as a UINavigationController, so the cast is expected to succeed
    // for indices 0 to 3.
    std::shared_ptr<UINavigationController> nav(std::size_t i) {
        return std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers()[i]);
    }
    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<UITabBarController> tabs;
};

TEST_F(Shell, TabsBarsAndControlsAsAUserSeesThem) {
    auto home = nav(0)->topViewController();
    home->view()->setBackgroundColor(UIColor::whiteColor());
    home->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle("编辑", UIBarButtonItemStyle::Plain, {}));
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->setTitle("去结算");
    button->setFrame(CGRectMake(20, 84, 120, 40));
    button->layer()->setBorderWidth(1);
    button->layer()->setCornerRadius(6);
    home->view()->addSubview(button);
    auto toggle = std::make_shared<UISwitch>(CGRectMake(200, 88, 0, 0));
    toggle->setOn(true);
    home->view()->addSubview(toggle);
    auto dots = std::make_shared<UIPageControl>(CGRectMake(20, 140, 200, 37));
    dots->setNumberOfPages(4);
    dots->setCurrentPageIndicatorTintColor(UIColor::redColor());
    dots->setPageIndicatorTintColor(UIColor::lightGrayColor());
    home->view()->addSubview(dots);
    auto progress = std::make_shared<UIProgressView>(CGRectMake(20, 190, 300, 2));
    progress->setProgress(0.6f);
    home->view()->addSubview(progress);
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    spinner->setCenter({300, 150});
    spinner->startAnimating();
    home->view()->addSubview(spinner);
    tabs->viewControllers()[2]->tabBarItem()->setBadgeValue("3");
    // Pending work runs so the newly added controls and the badge are laid out before the driver
    // looks for them.
    host.runPending();

    int taps = 0;
    // The target is null and the lambda counts each touch-up-inside event.
    button->addTarget(nullptr, [&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
    EXPECT_TRUE(driver.tap(button));
    EXPECT_EQ(taps, 1);
    // findByText's result is dereferenced, so the test relies on the first tab's title being
    // found.
    EXPECT_TRUE(driver.isVisible(*driver.findByText("首页")));
    // Screenshots are written only when this environment variable names a directory.
    if (const char* dir = std::getenv("VELMORA_SHOTS")) driver.writeScreenshot(std::string(dir) + "/shell.png");

    // A pushed board hides the tab bar and shows a back button that pops it.
    auto detail = std::make_shared<UIViewController>();
    detail->setTitle("商品详情");
    detail->setHidesBottomBarWhenPushed(true);
    detail->view()->setBackgroundColor(UIColor::whiteColor());
    nav(0)->pushViewController(detail, true);
    // Advancing one second lets the animated push finish before tab bar visibility is checked.
    driver.advance(1);
    EXPECT_FALSE(driver.isVisible(*tabs->tabBar()));
    if (const char* dir = std::getenv("VELMORA_SHOTS")) driver.writeScreenshot(std::string(dir) + "/pushed.png");
    // The back button is found through its accessibility label "Back".
    EXPECT_TRUE(driver.tapAccessibilityLabel("Back"));
    driver.advance(1);
    EXPECT_EQ(nav(0)->topViewController(), home);

    // Tapping the fourth tab's title selects index 3.
    EXPECT_TRUE(driver.tapText("我的"));
    EXPECT_EQ(tabs->selectedIndex(), 3u);
}

}  // namespace

namespace {

TEST_F(Shell, ATitleFieldKeepsTheKeyboardWhileTheBarItemsChange) {
    auto home = nav(0)->topViewController();
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 200, 30));
    home->navigationItem()->setTitleView(field);
    host.runPending();
    ASSERT_TRUE(driver.tap(field));
    ASSERT_TRUE(field->isFirstResponder());
    // Changing the right bar item makes the bar lay out again; the field in the title view must
    // stay first responder through that.
    home->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle("取消", UIBarButtonItemStyle::Plain, {}));
    host.runPending();
    EXPECT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(driver.type("ab"));
    EXPECT_EQ(field->text(), "ab");
    // A new title view replaces the field, which leaves the bar and the keyboard.
    home->navigationItem()->setTitleView(std::make_shared<UIView>(CGRectMake(0, 0, 50, 30)));
    host.runPending();
    // The replaced field leaves the view tree and gives up first responder.
    EXPECT_FALSE(field->superview());
    EXPECT_FALSE(field->isFirstResponder());
}

}  // namespace
