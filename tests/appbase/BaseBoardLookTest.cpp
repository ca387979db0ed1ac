/*
 * Checks how the app's base boards look and behave once pushed into the one-tab shell from
 * AppBaseSupport.h: bar colours, title font, the custom back item and its tap, and the tab bar
 * showing and hiding. The typed tests run each case for both VLBaseBoard and VLTableViewBoard. The
 * plain tests cover what the table board adds, such as its back-item image setter and hiding the
 * bar. Each test builds a fresh Shell, whose destructor dismisses the HUD and resets the host
 * device, so a system version set in one case does not carry into the next.
 */
#include <gtest/gtest.h>

#include "AppBaseSupport.h"
#include "AppCore/Base/VLBaseBoard.h"
#include "AppCore/Base/VLTableViewBoard.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

using appbase::Shell;

// A null colour counts as no match, so an unset tint fails the check instead of dereferencing
// null.
bool isColor(const std::shared_ptr<UIColor>& color, const std::shared_ptr<UIColor>& expected) {
    return color && color->isEqual(*expected);
}

// Null when there is no item or its custom view is not a UIButton, so callers can test the result
// for presence.
std::shared_ptr<UIButton> backButton(const std::shared_ptr<UIBarButtonItem>& item) {
    return item ? std::dynamic_pointer_cast<UIButton>(item->customView()) : nullptr;
}

template <class Board>
class BaseBoardLookTest : public ::testing::Test {
protected:
    Shell<Board> shell;
};

using Boards = ::testing::Types<VLBaseBoard, VLTableViewBoard>;
TYPED_TEST_SUITE(BaseBoardLookTest, Boards);

TYPED_TEST(BaseBoardLookTest, APushedBoardShowsTheAppBarAndABackItemThatPopsIt) {
    auto& shell = this->shell;
    auto board = shell.push();
    board->setTitle("详情");
    // The title set after the push reaches the bar's label only once the host's pending work runs.
    shell.host.runPending();

    EXPECT_TRUE(isColor(board->view()->backgroundColor(), UIColor::whiteColor()));
    auto bar = shell.nav->navigationBar();
    EXPECT_TRUE(isColor(bar->barTintColor(), UIColor::whiteColor()));
    EXPECT_TRUE(bar->isTranslucent());
    EXPECT_TRUE(isColor(bar->titleLabel()->textColor(), UIColor::grayColor()));
    EXPECT_EQ(bar->titleLabel()->font()->pointSize(), 18);
    EXPECT_EQ(bar->titleLabel()->text(), "详情");
    // A pushed board hides the tab bar; the pop below brings it back.
    EXPECT_FALSE(shell.tabs->isTabBarShown());

    auto button = backButton(board->backItem());
    ASSERT_TRUE(button);
    // The framework's load hook puts its fixed space ahead of the item.
    ASSERT_FALSE(board->navigationItem()->leftBarButtonItems().empty());
    EXPECT_EQ(board->navigationItem()->leftBarButtonItems().back(), board->backItem());
    ASSERT_TRUE(button->imageForState(UIControlStateNormal));
    EXPECT_FALSE(button->imageForState(UIControlStateNormal)->isPlaceholder());
    // Insets of -10 on the left and +10 on the right move the back image 10 points to the left
    // without changing its size.
    EXPECT_EQ(button->imageEdgeInsets(), UIEdgeInsetsMake(0, -10, 0, 10));
    EXPECT_TRUE(shell.driver.isVisible(*button));
    shell.keepScreenshot(board->className() + "_pushed.png");

    ASSERT_TRUE(shell.driver.tap(button));
    // The pop is animated, so the host advances before the top board is checked.
    shell.host.advance(1);
    EXPECT_EQ(shell.nav->topViewController(), shell.root);
    EXPECT_TRUE(shell.tabs->isTabBarShown());
}

TYPED_TEST(BaseBoardLookTest, ATabRootHasNoBackItem) {
    auto& root = this->shell.root;
    EXPECT_FALSE(root->backItem());
    EXPECT_FALSE(root->navigationItem()->leftBarButtonItem());
    EXPECT_TRUE(this->shell.tabs->isTabBarShown());
}

TYPED_TEST(BaseBoardLookTest, BeforeSystemVersionSevenTheBarTintIsWhiteInstead) {
    struct Case { const char* version; bool barTint; };
    // The version is set before each Shell is built so the navigation controller it creates sees
    // it. Below 7.0 the white goes to tintColor instead of barTintColor, and the bar is
    // translucent in every case.
    for (Case c : {Case{"6.1", false}, Case{"7.0", true}, Case{"8.4", true}}) {
        SCOPED_TRACE(c.version);
        HostDevice::current().setSystemVersion(c.version);
        Shell<TypeParam> shell;
        auto bar = shell.nav->navigationBar();
        EXPECT_EQ(isColor(bar->barTintColor(), UIColor::whiteColor()), c.barTint);
        EXPECT_EQ(isColor(bar->tintColor(), UIColor::whiteColor()), !c.barTint);
        EXPECT_TRUE(bar->isTranslucent());
    }
}

TEST(TableBoardLookTest, TheTableHasNoSeparatorsAndTheBackItemTakesANewImage) {
    Shell<VLTableViewBoard> shell;
    auto board = shell.push();
    EXPECT_EQ(board->tableView()->separatorStyle(), UITableViewCellSeparatorStyle::None);

    auto image = UIImage::imageNamed("lineImage");
    // The back button's normal-state image becomes this very UIImage object, compared below by
    // pointer.
    board->setBackItemImage(image);
    EXPECT_EQ(backButton(board->backItem())->imageForState(UIControlStateNormal), image);
    shell.root->setBackItemImage(image);  // a tab root has no back item: nothing happens
    EXPECT_FALSE(shell.root->backItem());
}

TEST(TableBoardLookTest, AHiddenNavigationBarLetsThePageShowThroughUntilShownAgain) {
    Shell<VLTableViewBoard> shell;
    auto board = shell.push();
    board->view()->setBackgroundColor(UIColor::redColor());
    auto bar = shell.nav->navigationBar();
    // Pixels at scale 2: the middle of the bar, and its bottom hairline at 64 points.
    auto underTheBar = [&](int y = 60) { return pixel(*shell.host.screenshot(), 375, y); };
    const RGBA red{255, 0, 0, 255};
    ASSERT_NE(underTheBar(), red);  // the white bar covers the page

    // Hiding makes the bar translucent and drops its hairline, so red shows at both sampled rows.
    board->hiddenNavigationBar(true);
    shell.host.runPending();
    EXPECT_TRUE(bar->isTranslucent());
    EXPECT_EQ(underTheBar(), red);
    EXPECT_EQ(underTheBar(128), red);  // no hairline either

    // Showing the bar again turns translucency off, paints it white and leaves no background
    // image. That differs from the translucent bar right after the push.
    board->hiddenNavigationBar(false);
    shell.host.runPending();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(underTheBar(), (RGBA{255, 255, 255, 255}));
    EXPECT_FALSE(bar->backgroundImageForBarMetrics());
}

}  // namespace
