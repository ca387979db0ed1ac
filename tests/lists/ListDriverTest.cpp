/*
 * Drives table views end to end through UIDriver on a HeadlessHost. Settings answers as both data
 * source and delegate, settings() fills it with numbered rows, and the fixture's showTable hands
 * it to a new full-window table, then runs pending work so the first cells exist before a test
 * looks. The tests find rows by text, scrolling them into being before tapping them. They check
 * that a fling keeps gliding after the finger lifts, and that a sideways swipe over a list reaches
 * the paging scroller around it unless a view covers it. They also sample screenshot pixels of the
 * plain and grouped styles.
 */
#include <gtest/gtest.h>

#include "host/HeadlessHost.h"
#include "tests/support/ImagePixels.h"
#include "testing/UIDriver.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/scroll/UITableView.h"

namespace {
// The two looks of a settings-like list: grouped sections with titles, or a plain list.
class Settings : public UITableViewDataSource, public UITableViewDelegate {
public:
    // Each section's title paired with its row texts; the section count, the row counts and the
    // cell texts are all read from here.
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    // Texts of tapped rows in tap order, so a test can check that a tap reached the delegate for
    // the intended row.
    std::vector<std::string> selected;

    long numberOfSectionsInTableView(UITableView&) override { return static_cast<long>(sections.size()); }
    long tableViewNumberOfRowsInSection(UITableView&, long s) override { return static_cast<long>(sections[s].second.size()); }
    std::string tableViewTitleForHeaderInSection(UITableView&, long s) override { return sections[s].first; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath p) override {
        // Cells are reused under the one identifier; a fresh Value1 cell is made only when none is
        // waiting to be reused.
        auto cell = table.dequeueReusableCellWithIdentifier("setting");
        if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "setting");
        cell->textLabel()->setText(sections[p.section].second[p.row]);
        // Odd rows get detail text and even rows get none, so a screenshot shows both layouts of a
        // Value1 cell.
        cell->detailTextLabel()->setText(p.row % 2 ? "已开启" : "");
        // Rows 2, 5, 8 and so on get a checkmark; every other row gets the disclosure arrow.
        cell->setAccessoryType(p.row % 3 == 2 ? UITableViewCellAccessoryType::Checkmark
                                              : UITableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath p) override {
        selected.push_back(sections[p.section].second[p.row]);
    }
};

// Row numbers run on across sections, so every text is unique in the table: for settings(3, 4) the
// first row of the second section is numbered i*rows+r+1 = 1*4+0+1 = 5.
std::shared_ptr<Settings> settings(long sections, long rows) {
    auto s = std::make_shared<Settings>();
    for (long i = 0; i < sections; ++i) {
        s->sections.push_back({"第" + std::to_string(i + 1) + "组", {}});
        for (long r = 0; r < rows; ++r) s->sections.back().second.push_back("第" + std::to_string(i * rows + r + 1) + "行");
    }
    return s;
}
}  // namespace

class ListDriverTest : public testing::Test {
protected:
    std::shared_ptr<UITableView> showTable(UITableViewStyle style, std::shared_ptr<Settings> data) {
        // Kept in the fixture so the data source lives as long as the test, whatever hold the
        // table takes on it.
        rows = std::move(data);
        table = std::make_shared<UITableView>(host.window()->bounds(), style);
        table->setDataSource(rows);
        table->setDelegate(rows);
        host.window()->addSubview(table);
        // Running pending work lays out the table and makes the first screen of cells, which the
        // finds and pixel checks read.
        host.runPending();
        return table;
    }
    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<Settings> rows;
    std::shared_ptr<UITableView> table;
};

TEST_F(ListDriverTest, ScrollToTextBringsALaterRowIntoBeingAndATapSelectsIt) {
    showTable(UITableViewStyle::Plain, settings(1, 300));
    // Row 250 of 300 lies far below the first screen, so no view shows its text yet; scrollToText
    // has to scroll it into being.
    EXPECT_FALSE(driver.findByText("第250行"));
    auto found = driver.scrollToText(table, "第250行");
    ASSERT_TRUE(found) << found.message;
    ASSERT_TRUE(driver.tapText("第250行"));
    EXPECT_EQ(rows->selected, (std::vector<std::string>{"第250行"}));
    // Row 3 is back near the top, so the search also has to run upward from where the last one
    // stopped.
    ASSERT_TRUE(driver.scrollToText(table, "第3行", false));
    // Only 300 rows exist, so no scrolling finds this text and the call reports failure.
    EXPECT_FALSE(driver.scrollToText(table, "第999行"));
}

TEST_F(ListDriverTest, FlingGlidesAndScrollToShowsAView) {
    showTable(UITableViewStyle::Plain, settings(1, 300));
    // A quick 300-point upward fling in the middle of the window.
    ASSERT_TRUE(driver.fling({180, 600}, {180, 300}));
    driver.advance(0.2);
    CGFloat gliding = table->contentOffset().y;
    // After 0.2 s the offset is already past the 300 points the finger moved, so the content is
    // gliding on its own.
    EXPECT_GT(gliding, 300);
    driver.advance(10);
    EXPECT_GT(table->contentOffset().y, gliding);
    // A plain subview placed far down the content rather than a cell, to show scrollTo reaching
    // any view in the scroller.
    auto label = std::make_shared<UILabel>(CGRectMake(20, 10000, 200, 30));
    label->setText("底部");
    table->addSubview(label);
    ASSERT_TRUE(driver.scrollTo(label));
    EXPECT_TRUE(driver.isVisible(*label));
}

TEST_F(ListDriverTest, ASwipeAcrossAListPagesTheScrollerAroundItUnlessSomethingCoversIt) {
    // Two lists side by side in a paging scroller: a sideways swipe on a list moves the pages.
    auto width = host.window()->bounds().size.width, height = host.window()->bounds().size.height;
    // The pager fills the window with two pages side by side; a content height of 0 leaves it
    // nothing to scroll vertically.
    auto pager = std::make_shared<UIScrollView>(CGRectMake(0, 0, width, height));
    pager->setPagingEnabled(true);
    pager->setContentSize({2 * width, 0});
    host.window()->addSubview(pager);
    showTable(UITableViewStyle::Plain, settings(1, 30));
    // Moved from the window into the pager, so the swipe has to pass over the table before the
    // pager can take it.
    table->removeFromSuperview();
    pager->addSubview(table);
    host.runPending();

    // A long quick swipe: the table's own swipe (to delete a row) must not take it, as no
    // row here can be deleted.
    auto swiped = driver.swipe(pager, -width * 0.8, 0);
    ASSERT_TRUE(swiped) << swiped.message;
    driver.advance(2);
    // A leftward swipe of 0.8 of the width, settled for 2 s, lands exactly on the second page.
    EXPECT_EQ(pager->contentOffset().x, width);

    // A clear overlay that takes touches (a loading mask) stops the swipe, and says so.
    auto mask = std::make_shared<UIView>(host.window()->bounds());
    // Added last, so it sits above the pager and receives the touch first.
    host.window()->addSubview(mask);
    swiped = driver.swipe(pager, width * 0.6, 0);
    EXPECT_FALSE(swiped);
    EXPECT_NE(swiped.message.find("covered by"), std::string::npos) << swiped.message;
    driver.advance(2);
    // The swipe never reached the pager, so it stays on the second page.
    EXPECT_EQ(pager->contentOffset().x, width);
}

TEST_F(ListDriverTest, PlainAndGroupedTablesDraw) {
    // VELMORA_SCREENSHOT_DIR keeps lists_plain.png and lists_grouped.png for a look.
    for (auto style : {UITableViewStyle::Plain, UITableViewStyle::Grouped}) {
        bool grouped = style == UITableViewStyle::Grouped;
        SCOPED_TRACE(grouped ? "grouped" : "plain");
        // Each pass takes off the previous pass's table so the screenshot shows only this style.
        if (table) table->removeFromSuperview();
        showTable(style, settings(3, 4));
        // Section 0, row 1 is selected without animation or scrolling; the pending run afterwards
        // draws it.
        table->selectRowAtIndexPath({0, 1}, false, UITableViewScrollPosition::None);
        host.runPending();
        auto image = driver.screenshot();
        ASSERT_TRUE(image);
        const double scale = image->scale();
        // Turns points into pixels: at a scale of 2, point (5, 30) reads pixel (10, 60).
        auto at = [&](double x, double y) { return pixel(*image, int(x * scale), int(y * scale)); };
        // Left of the rows' text: white for a row, the selection's grey for the chosen one.
        CGRect first = table->rectForRowAtIndexPath({0, 0}), chosen = table->rectForRowAtIndexPath({0, 1});
        EXPECT_EQ(at(5, first.midY()), (RGBA{255, 255, 255, 255}));
        EXPECT_EQ(at(5, chosen.midY()), (RGBA{217, 217, 217, 255}));
        // Above the first row: the grouped table's grey, or the plain table's section header.
        RGBA top = grouped ? RGBA{239, 239, 244, 255} : RGBA{248, 248, 248, 255};
        // Four points above the first row, but never above y = 1, so the sample stays on the image
        // even when the row starts at the top.
        EXPECT_EQ(at(first.midX(), std::max(1.0, first.origin.y - 4)), top);
        std::string name = grouped ? "lists_grouped.png" : "lists_plain.png";
        // Screenshots are written only when the screenshot directory variable is set.
        if (const char* keep = std::getenv("VELMORA_SCREENSHOT_DIR")) driver.writeScreenshot(std::string(keep) + "/" + name);
    }
}
