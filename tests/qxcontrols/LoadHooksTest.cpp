/*
 * Exercises two behaviours of the controls library. The first is navigation items that put a
 * fixed-space spacer ahead of their bar button items when the host reports system 7 or later. The
 * second is table controllers whose cells take a stored separator inset. The spacing tests switch
 * the process-wide HostDevice system version and reset it in TearDown, so each test starts from
 * the default. The inset test builds a window through HeadlessHost and lets pending work run so
 * the board's table exists. It then compares cells from that table with cells from a plain table
 * that no controller serves.
 */
#include <gtest/gtest.h>

#include "QXControls/Categories/UINavigationItem/UINavigationItem+iOS7Spacing.h"
#include "QXControls/Categories/UIViewController/UIViewController+SeparatorInset.h"
#include "QXControls/Utils/QXTableViewBoard/QXTableViewBoard.h"
#include "foundation/HostDevice.h"
#include "host/HeadlessHost.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIView.h"
#include "uikit/UIWindow.h"

namespace {

// Builds a bar item that has a custom view of its own, the kind that gets a spacer on either side.
std::shared_ptr<UIBarButtonItem> viewItem() { return UIBarButtonItem::initWithCustomView(std::make_shared<UIView>()); }

// Recognises the inserted spacer by its fixed-space system item and its width of -15; a null item
// is never taken for a spacer.
bool isSpacer(const std::shared_ptr<UIBarButtonItem>& item) {
    return item && item->systemItem() == UIBarButtonSystemItem::FixedSpace && item->width() == -15;
}

class SpacingTest : public ::testing::Test {
protected:
    // HostDevice is shared by every test, so the version set here ("8.0", "6.1.3" and so on) would
    // otherwise carry into later tests.
    void TearDown() override { HostDevice::current().reset(); }
};

// The cases show that version parts compare as numbers, not as text: "10.3" counts as at least 7
// even though "1" sorts before "7", a bare "7" counts, and an empty version counts as earlier.
TEST_F(SpacingTest, SystemVersionComparesByNumericParts) {
    struct Case {
        const char* version;
        bool atLeast7;
    } cases[] = {{"7.0", true}, {"8.4", true}, {"10.3", true}, {"7", true}, {"6.1.3", false}, {"", false}};
    UINavigationItem ni;
    for (auto& c : cases) {
        HostDevice::current().setSystemVersion(c.version);
        EXPECT_EQ(isIOS7(ni), c.atLeast7) << c.version;
    }
}

TEST_F(SpacingTest, ItemsGetASpacerAheadOnSystem7AndLater) {
    HostDevice::current().setSystemVersion("8.0");
    UINavigationItem ni;
    auto left = viewItem();
    ni.setLeftBarButtonItem(left);
    ASSERT_EQ(ni.leftBarButtonItems().size(), 2u);
    // After one item is set the list is [spacer, item], so the single-item getter returns element
    // 0, the spacer.
    EXPECT_TRUE(isSpacer(ni.leftBarButtonItem()));  // the single getter reads the spacer
    EXPECT_EQ(ni.leftBarButtonItems()[1], left);
    // Clearing with null removes the spacer as well, leaving an empty list and a null single
    // getter.
    ni.setLeftBarButtonItem(nullptr);
    EXPECT_TRUE(ni.leftBarButtonItems().empty());
    EXPECT_FALSE(ni.leftBarButtonItem());
    ni.setLeftBarButtonItems({});
    EXPECT_TRUE(ni.leftBarButtonItems().empty());

    // On the right only an item with a view of its own gets one; a list always does.
    auto titled = UIBarButtonItem::initWithTitle("完成", UIBarButtonItemStyle::Plain, {});
    // A titled item has no custom view, so setting it alone on the right stores just that item.
    ni.setRightBarButtonItem(titled);
    EXPECT_EQ(ni.rightBarButtonItems(), UIBarButtonItems{titled});
    ni.setRightBarButtonItems({titled});
    ASSERT_EQ(ni.rightBarButtonItems().size(), 2u);
    EXPECT_TRUE(isSpacer(ni.rightBarButtonItems()[0]));
    auto custom = viewItem();
    ni.setRightBarButtonItem(custom);
    // Replacing it with a custom-view item again gives two entries: a spacer and the new item.
    EXPECT_EQ(ni.rightBarButtonItems().size(), 2u);

    // Each navigation item has its own spacer.
    UINavigationItem other;
    ni.setLeftBarButtonItem(left);
    other.setLeftBarButtonItem(left);
    // Setting the same item on two navigation items yields two distinct spacers, so a spacer
    // object is not shared between bars.
    EXPECT_NE(other.leftBarButtonItem(), ni.leftBarButtonItem());

    // Below version 7 nothing is added and the list holds only the item that was set.
    HostDevice::current().setSystemVersion("6.1.3");
    UINavigationItem old;
    old.setLeftBarButtonItem(left);
    EXPECT_EQ(old.leftBarButtonItems(), UIBarButtonItems{left});
}

// Serves a table that belongs to no controller; it reuses a queued "row" cell, or makes a
// Default-style one when none is queued.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 3; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        return cell ? cell : std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "row");
    }
};

// Three rows, so both row 0 and row 1 exist after a reload.
class Board : public QXTableViewBoard {
public:
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 3; }
};

TEST(SeparatorInsetTest, ControllerDelegatesShowCellsWithTheirStoredInset) {
    HeadlessHost host;
    auto board = std::make_shared<Board>();
    host.window()->setRootViewController(UINavigationController::initWithRootViewController(board));
    // Runs the work the navigation controller queued, so the board's view loads and tableView()
    // returns a table.
    host.runPending();
    auto table = board->tableView();
    table->reloadData();
    auto cell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    // Before any inset is stored, a cell from a board's table shows a zero separator inset and
    // zero layout margins.
    EXPECT_EQ(cell->separatorInset(), UIEdgeInsetsZero);
    EXPECT_EQ(cell->layoutMargins(), UIEdgeInsetsZero);

    UIEdgeInsets left15{0, 15, 0, 0};
    // Stores the inset on the board and applies it to the table; the reload that follows checks
    // that cells made afterwards take it too.
    setSeparatorInsetWithTableView(*board, *table, left15);
    EXPECT_EQ(inset(*board), left15);
    EXPECT_EQ(table->separatorInset(), left15);
    EXPECT_EQ(table->layoutMargins(), left15);
    table->reloadData();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->separatorInset(), left15);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->layoutMargins(), left15);

    // A list that is not a controller's is left as the platform draws it.
    auto rows = std::make_shared<Rows>();
    auto plain = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 400));
    plain->setDataSource(std::static_pointer_cast<UITableViewDataSource>(rows));
    plain->setDelegate(std::static_pointer_cast<UITableViewDelegate>(rows));
    host.window()->addSubview(plain);
    plain->reloadData();
    ASSERT_TRUE(plain->cellForRowAtIndexPath({0, 0}));
    // A plain table's cell keeps the platform's non-zero default, so the zeroing reaches only
    // tables that a controller serves.
    EXPECT_NE(plain->cellForRowAtIndexPath({0, 0})->separatorInset(), UIEdgeInsetsZero);
}

}  // namespace
