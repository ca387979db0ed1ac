/*
 * Exercises the UIView helpers that walk up the view chain: finding the board a view belongs to,
 * adding up superview offsets, shifting a view, and screenshotting the screen or a single view.
 * viewAt builds 300-point squares at x 5, so only their y origins differ. The screenshot tests
 * render through a headless host at scale 2.
 */
#include <gtest/gtest.h>

#include "AppBaseSupport.h"
#include "AppCore/Base/UIView+viewController.h"
#include "AppCore/Base/VLBaseBoard.h"
#include "uikit/UIApplication.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/scroll/UITableView.h"

namespace {


// With no parent the view is left loose, which the tests use for chains that reach no board.
std::shared_ptr<UIView> viewAt(CGFloat y, const std::shared_ptr<UIView>& parent = nullptr) {
    auto view = std::make_shared<UIView>(CGRectMake(5, y, 300, 300));
    if (parent) parent->addSubview(view);
    return view;
}

TEST(ViewChainTest, AViewFindsTheBoardItLivesInThroughItsSuperviews) {
    appbase::Shell<VLBaseBoard> shell;
    auto inner = viewAt(0, viewAt(0, shell.root->view()));
    // The search climbs through superviews, and a board's own view maps to that board too.
    EXPECT_EQ(firstAvailableUIViewController(*inner), shell.root);
    EXPECT_EQ(firstAvailableUIViewController(*shell.root->view()), shell.root);

    auto loose = viewAt(0, viewAt(0));
    EXPECT_FALSE(firstAvailableUIViewController(*loose));
}

TEST(ViewChainTest, OffsetsAddTheSuperviewsOriginsUpToTheFirstOfTheClass) {
    // table (y 100) > wrapper (y 30) > cell content (y 12) > view
    auto table = std::make_shared<UITableView>(CGRectMake(0, 100, 320, 400));
    auto wrapper = viewAt(30, table);
    auto content = viewAt(12, wrapper);
    auto view = viewAt(7, content);

    // The view's own y of 7 is not counted, but its superviews' origins up to and including the
    // table are: 12 + 30 + 100 = 142. The traverse call adds its start value of 5 on top.
    EXPECT_FLOAT_EQ(findViewOffsetToSuperviewClass(*view, viewClass<UITableView>()), 12 + 30 + 100);
    EXPECT_FLOAT_EQ(traverseViewChainForView(*view, viewClass<UITableView>(), 5), 5 + 12 + 30 + 100);
    // No superview of the class: every superview up to the root counts.
    EXPECT_FLOAT_EQ(findViewOffsetToSuperviewClass(*view, viewClass<UIImageView>()), 142);
    EXPECT_FLOAT_EQ(findViewOffsetToSuperviewClass(*table, viewClass<UIView>()), 0);  // no superview at all
}

TEST(ViewChainTest, ShiftingMovesTheViewDownOrUp) {
    auto view = viewAt(40);
    // 40 + 24.5 gives 64.5, and shifting by -64.5 brings it back to 0, with x and size unchanged.
    shiftViewPositionY(*view, 24.5f);
    EXPECT_EQ(view->frame(), CGRectMake(5, 64.5, 300, 300));
    shiftViewPositionY(*view, -64.5f);
    EXPECT_EQ(view->frame().origin.y, 0);
}

TEST(ScreenshotTest, TheScreenShotLeavesOutTheStatusBarWhileItShows) {
    HeadlessHost host(appbase::withAppResources());
    auto band = std::make_shared<UIView>(CGRectMake(0, 20, 375, 10));  // just under the status bar
    band->setBackgroundColor(UIColor::blueColor());
    host.window()->addSubview(band);
    host.runPending();

    // The shot leaves out the 20-point status bar, so it is 647 of 667 points high, or 1294 pixels
    // at scale 2. Pixel row 2 is point 1 of the shot, which is point 21 on screen and inside the
    // blue band.
    auto shot = screenshotForScreen();
    EXPECT_EQ(shot->frame(), CGRectMake(0, 0, 375, 647));
    ASSERT_TRUE(shot->image());
    EXPECT_EQ(shot->image()->pixelWidth(), 750);
    EXPECT_EQ(shot->image()->pixelHeight(), 1294);
    EXPECT_EQ(pixel(*shot->image(), 10, 2), (RGBA{0, 0, 255, 255}));

    UIApplication::sharedApplication()->setStatusBarHidden(true);
    shot = screenshotForScreen();
    // Restored before the checks so a failing assertion cannot leave the status bar hidden for
    // later tests.
    UIApplication::sharedApplication()->setStatusBarHidden(false);
    EXPECT_EQ(shot->frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(shot->image()->pixelHeight(), 1334);
    // Now the shot starts at the top of the screen, so point 1 is above the band and pixel row 42,
    // point 21, is inside it.
    EXPECT_NE(pixel(*shot->image(), 10, 2), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*shot->image(), 10, 42), (RGBA{0, 0, 255, 255}));
}

TEST(ScreenshotTest, AHiddenViewIsShownForItsShotAndHiddenAgain) {
    HeadlessHost host;
    auto view = std::make_shared<UIView>(CGRectMake(30, 40, 50, 20));
    view->setBackgroundColor(UIColor::greenColor());
    view->setHidden(true);
    host.window()->addSubview(view);

    // The helper shows the hidden view for its shot and hides it again. The shot sits at the
    // origin with the view's own size, is 100 pixels wide at scale 2, and pixel 50,20 lies inside
    // the green fill.
    auto shot = screenshotForView(*view);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(shot->frame(), CGRectMake(0, 0, 50, 20));
    ASSERT_TRUE(shot->image());
    EXPECT_EQ(shot->image()->pixelWidth(), 100);
    EXPECT_EQ(pixel(*shot->image(), 50, 20), (RGBA{0, 255, 0, 255}));
}

}  // namespace
