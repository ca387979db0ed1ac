/*
 * Tests a two-level page. Pulling the main list 50 points past its end and letting go slides a
 * lower list into view, and pulling the lower list 50 points down brings the main list back.
 * GoodsPage and DescriptionPage each supply 30 text rows. The fixture shows a fresh pair inside a
 * navigation controller, and press and lift feed raw touches to the window, so a finger can be
 * held still while footer texts and the arrow are read. isResponseToScroll reports which level is
 * active: it is true while the main list answers.
 */
#include "WidgetFixture.h"

#include <cmath>

#include "AppCore/Widgets/TwoLevel/NQMainTableViewController.h"
#include "AppCore/Widgets/TwoLevel/NQSubTableViewController.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/scroll/UITableViewCell.h"

namespace {

std::shared_ptr<UITableViewCell> textCell(UITableView& table, const std::string& text) {
    auto cell = table.dequeueReusableCellWithIdentifier("Row");
    // Reuses a cell with the identifier "Row" when the table has one; otherwise it makes a
    // default-style cell.
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "Row");
    cell->textLabel()->setText(text);
    return cell;
}

class GoodsPage : public NQMainTableViewController {
public:
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 30; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        return textCell(table, "商品" + std::to_string(path.row));
    }
};

class DescriptionPage : public NQSubTableViewController {
public:
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 30; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        return textCell(table, "详情" + std::to_string(path.row));
    }
};

class TwoLevelPageTest : public WidgetTest {
protected:
    // Every test starts with a page on screen; the case loops call show() again to get a fresh
    // pair.
    void SetUp() override { show(); }
    // A fresh page with its lower page, pushed on screen.
    void show() {
        page = std::make_shared<GoodsPage>();
        lower = std::make_shared<DescriptionPage>();
        page->setSubTableViewController(lower);
        nav = UINavigationController::initWithRootViewController(page);
        host.window()->setRootViewController(nav);
        // One second lets the push and the first layout finish.
        host.advance(1);
    }
    UITableView& mainList() { return *page->tableView(); }
    UITableView& lowerList() { return *lower->tableView(); }
    UILabel& footerText() { return *page->pullFreshView()->refreshLabel(); }
    UILabel& headerText() { return *lower->pullFreshView()->refreshLabel(); }
    bool shows(const std::string& text) {
        auto view = driver.findByText(text);
        return view && driver.isVisible(*view);
    }

    // A finger pressed on the screen's middle and moved up (negative) or down, slowly, then
    // held still; lift() lets go. Past an edge a list follows the finger by half.
    void press(CGFloat dy) {
        CGPoint from{187, 400};
        host.window()->touchBegan(from);
        for (int i = 1; i <= 20; ++i) {
            // Twenty 20-ms steps spread the move over 0.4 s, and the half second that follows
            // holds the finger still before any check.
            host.advance(0.02);
            host.window()->touchMoved({from.x, from.y + dy * i / 20});
        }
        host.advance(0.5);
        // Kept so that lift() ends the touch where the finger stands.
        finger = {from.x, from.y + dy};
    }
    void lift() {
        host.window()->touchEnded(finger);
        host.runPending();
    }
    // Brings the main list's last row to the screen's bottom, then pulls it up until it
    // stands the given points past its end.
    void pullMainListUp(CGFloat points) {
        mainList().setContentOffset(mainList().maximumContentOffset());
        host.runPending();
        // For example, pullMainListUp(50) moves the finger 100 points up, which leaves the list 50
        // points past its end.
        press(-2 * points);
    }
    void pullLowerPageDown(CGFloat points) { press(2 * points); }
    void goDown() {
        pullMainListUp(60);
        lift();
        host.advance(1);
        // Once the slide is over the main page stops answering scrolls, which marks the lower page
        // as active.
        ASSERT_FALSE(page->isResponseToScroll());
    }

    std::shared_ptr<GoodsPage> page;
    std::shared_ptr<DescriptionPage> lower;
    std::shared_ptr<UINavigationController> nav;
    CGPoint finger{};
};

TEST_F(TwoLevelPageTest, ReleasingTheMainListFiftyPointsPastItsEndShowsTheLowerPage) {
    struct Case {
        CGFloat pull;
        const char* textWhileHeld;
        bool arrowTurned;
        bool switches;
    };
    // 49 points is one short of the 50-point threshold; 50 is the first value that switches.
    for (const Case& c : {Case{49, "上拉可以加载更多", false, false}, Case{50, "可以松开了", true, true}}) {
        SCOPED_TRACE(c.pull);
        show();
        pullMainListUp(c.pull);
        // contentOffsetBottom reads negative for a list pulled past its end, so the 49-point case
        // reads -49.
        EXPECT_NEAR(NQPullUpRefreshView::contentOffsetBottom(mainList()), -c.pull, 1e-6);
        EXPECT_EQ(footerText().text(), c.textWhileHeld);
        auto arrow = page->pullFreshView()->refreshArrow();
        EXPECT_FALSE(arrow->isHidden());
        // A turned arrow has transform a = -1; an upright one has 1.
        EXPECT_NEAR(arrow->transform().a, c.arrowTurned ? -1 : 1, 1e-9);  // half a turn, or upright
        if (c.switches) keepScreenshot("two-level-release");
        lift();

        // The lower page slides up over 0.3 s; only then does the main page stop answering.
        host.advance(0.2);
        // At 0.2 s the 0.3-second slide is still running, so even the switching case still
        // answers.
        EXPECT_TRUE(page->isResponseToScroll());
        host.advance(1);
        EXPECT_EQ(page->isResponseToScroll(), !c.switches);
        EXPECT_EQ(shows("详情0"), c.switches);
        EXPECT_EQ(shows("商品29"), !c.switches);
        EXPECT_EQ(page->pullFreshView()->isHidden(), c.switches);
        // After a switch the main list stops bouncing and its footer hides; without one, both stay
        // as they were.
        EXPECT_EQ(mainList().bounces(), !c.switches);
        EXPECT_FALSE(page->pullFreshView()->isLoading());
        EXPECT_EQ(footerText().text(), "上拉可以加载更多");
        if (c.switches) {
            // The lower list's top reaches the window's top, y 0.
            EXPECT_DOUBLE_EQ(lowerList().convertRectToView(lowerList().bounds(), nullptr).origin.y, 0);
            keepScreenshot("two-level-lower");
        }
    }
}

TEST_F(TwoLevelPageTest, PullingTheLowerPageFiftyPointsDownBringsTheMainListBack) {
    struct Case {
        CGFloat pull;
        const char* textWhileHeld;
        bool returns;
    };
    for (const Case& c : {Case{49, "下拉可以回到上面", false}, Case{50, "可以松开了", true}}) {
        SCOPED_TRACE(c.pull);
        show();
        goDown();
        // The lower page scrolls on its own.
        ASSERT_TRUE(driver.drag({187, 500}, {187, 200}, 0.5, 10, 0.5));
        host.advance(1);
        EXPECT_FALSE(shows("详情0"));
        ASSERT_TRUE(driver.drag({187, 200}, {187, 500}, 0.5, 10, 0.5));
        host.advance(1);
        EXPECT_DOUBLE_EQ(lowerList().contentOffset().y, 0);

        // Kept to show that a pull which does not return leaves the main list's offset untouched.
        const CGFloat offsetOnTheLowerPage = mainList().contentOffset().y;
        pullLowerPageDown(c.pull);
        // The finger moves 2 × pull, and the lower list follows by half, so its offset reaches
        // -pull.
        EXPECT_NEAR(lowerList().contentOffset().y, -c.pull, 1e-6);
        EXPECT_EQ(headerText().text(), c.textWhileHeld);
        if (c.returns) keepScreenshot("two-level-pull-down");
        lift();
        host.advance(1);
        EXPECT_EQ(page->isResponseToScroll(), c.returns);
        // Going back up does not scroll the main list: it stays where it stood, or, once its
        // insets are gone, at the nearest end of its rows, which brings that end into view.
        EXPECT_EQ(mainList().contentInset().top, c.returns ? 0 : -(mainList().contentSize().height + 50));
        EXPECT_DOUBLE_EQ(mainList().contentOffset().y,
                         c.returns ? mainList().maximumContentOffset().y : offsetOnTheLowerPage);
        EXPECT_EQ(shows("商品29"), c.returns);
        EXPECT_EQ(shows("详情0"), !c.returns);
        EXPECT_EQ(page->pullFreshView()->isHidden(), !c.returns);
        EXPECT_EQ(mainList().bounces(), c.returns);
        EXPECT_FALSE(lower->pullFreshView()->isLoading());
        EXPECT_EQ(footerText().text(), "上拉可以加载更多");
        if (c.returns) {
            keepScreenshot("two-level-back-up");
            EXPECT_EQ(headerText().text(), "下拉可以回到上面");
            // And down again, as often as the user likes.
            pullMainListUp(50);
            lift();
            host.advance(1);
            EXPECT_FALSE(page->isResponseToScroll());
            EXPECT_TRUE(shows("详情0"));
        }
    }
}

TEST_F(TwoLevelPageTest, WithoutMoreTheFooterSaysSoAndNeverSwitches) {
    // With hasMore false the arrow hides, and even an 80-point pull lets go without switching or
    // loading.
    page->pullFreshView()->setHasMore(false);
    pullMainListUp(80);
    EXPECT_EQ(footerText().text(), "没有更多了");
    EXPECT_TRUE(page->pullFreshView()->refreshArrow()->isHidden());
    lift();
    host.advance(1);
    EXPECT_TRUE(page->isResponseToScroll());
    EXPECT_FALSE(shows("详情0"));
    EXPECT_FALSE(page->pullFreshView()->isLoading());
}

TEST_F(TwoLevelPageTest, APullDownAtTheTopOfTheMainListLeavesTheFooterAlone) {
    mainList().setContentOffset(mainList().minimumContentOffset());
    host.runPending();
    // The finger moves 200 points down at the list's top, so the list goes more than 50 points
    // past its start while the footer must stay unchanged.
    press(200);
    EXPECT_LT(mainList().contentOffset().y, mainList().minimumContentOffset().y - 50);
    lift();
    host.advance(1);
    EXPECT_EQ(footerText().text(), "上拉可以加载更多");
    EXPECT_FALSE(page->pullFreshView()->isLoading());
    EXPECT_TRUE(page->isResponseToScroll());
}

}  // namespace
