/*
 * Tests UITableView against Rows, a data source and delegate that serves texts named section.row.
 * Rows can set row heights and header titles, logs will-display, select and delete calls, and
 * counts the cells it had to make. makeTable builds a 320 by 480 table on ListTest's window and
 * clock. The tests check cell reuse over ten thousand rows, the placing and hit-testing of rows
 * and headers, tap selection, swipe to delete, and batched inserts and deletes. They also check
 * the logging of bad input and of a data source that changed unannounced, a controller hook for
 * will-display, and that the data source and delegate are held weakly.
 */
#include <map>

#include "ListTestSupport.h"
#include "uikit/UILabel.h"
#include "uikit/UIViewController.h"
#include "uikit/scroll/UITableView.h"
#include "uikit/scroll/UITableViewHeaderFooterView.h"

namespace {
// Rows named "s.r" in sections of given sizes; counts the cells it had to make.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    // Row texts per section; counts and cell texts are read from here, so a test edits this before
    // each update call it makes.
    std::vector<std::vector<std::string>> sections;
    // Heights only for listed rows; other rows answer nullopt and take the table's own height, 44
    // points in these tests.
    std::map<NSIndexPath, CGFloat> heights;
    // Sections without an entry answer an empty title.
    std::map<long, std::string> headerTitles;
    std::vector<std::string> calls;
    // Counts only the cells made because dequeue came back empty, so a small count shows reuse.
    int made = 0;
    bool editable = false;
    // When set, every row is answered with no cell at all.
    bool answerNoCell = false;

    explicit Rows(std::vector<long> sizes) {
        for (std::size_t s = 0; s < sizes.size(); ++s) {
            sections.emplace_back();
            // Rows({3, 30}) gives "0.0" to "0.2" and then "1.0" to "1.29".
            for (long r = 0; r < sizes[s]; ++r) sections.back().push_back(std::to_string(s) + "." + std::to_string(r));
        }
    }
    long numberOfSectionsInTableView(UITableView&) override { return static_cast<long>(sections.size()); }
    long tableViewNumberOfRowsInSection(UITableView&, long s) override { return static_cast<long>(sections[s].size()); }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath p) override {
        if (answerNoCell) return nullptr;
        // All cells share one identifier, so any cell scrolled out can serve any row.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            ++made;
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Subtitle, "row");
        }
        cell->textLabel()->setText(sections[p.section][p.row]);
        return cell;
    }
    std::string tableViewTitleForHeaderInSection(UITableView&, long s) override {
        auto it = headerTitles.find(s);
        return it == headerTitles.end() ? std::string() : it->second;
    }
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath p) override {
        auto it = heights.find(p);
        return it == heights.end() ? std::nullopt : std::optional<CGFloat>(it->second);
    }
    void tableViewWillDisplayCell(UITableView&, UITableViewCell& cell, const NSIndexPath&) override {
        calls.push_back("willDisplay " + cell.textLabel()->text());
    }
    void tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath p) override {
        calls.push_back("select " + sections[p.section][p.row]);
    }
    bool tableViewCanEditRowAtIndexPath(UITableView&, NSIndexPath) override { return editable; }
    // Records the delete, erases from the data, then tells the table; the erase comes first so the
    // table finds one row fewer when it asks again.
    void tableViewCommitEditingStyle(UITableView& table, UITableViewCellEditingStyle, NSIndexPath p) override {
        calls.push_back("delete " + sections[p.section][p.row]);
        sections[p.section].erase(sections[p.section].begin() + p.row);
        table.deleteRowsAtIndexPaths({p}, UITableViewRowAnimation::Left);
    }
};

// Texts of the visible cells in visibleCells order, which these tests read as top to bottom.
std::vector<std::string> shownTexts(const UITableView& table) {
    std::vector<std::string> texts;
    for (auto& cell : table.visibleCells()) texts.push_back(cell->textLabel()->text());
    return texts;
}
}  // namespace

class TableViewTest : public ListTest {
protected:
    // Replaces both rows and table, then shows and lays out the table so the first screen of cells
    // exists.
    std::shared_ptr<UITableView> makeTable(std::vector<long> sizes, UITableViewStyle style = UITableViewStyle::Plain) {
        rows = std::make_shared<Rows>(std::move(sizes));
        table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 480), style);
        table->setDataSource(rows);
        table->setDelegate(rows);
        show(table);
        return table;
    }
    std::shared_ptr<Rows> rows;
    std::shared_ptr<UITableView> table;
};

TEST_F(TableViewTest, OnlyRowsOnScreenGetCellsAndScrolledOutOnesAreReused) {
    makeTable({10000});
    // 480 points of 44-point rows: rows 0 to 10.
    EXPECT_EQ(rows->made, 11);
    EXPECT_EQ(table->visibleCells().size(), 11u);
    EXPECT_EQ(table->contentSize().height, 440000);
    // Fifty jumps of 480 points reach offset 24000; the cells leaving each screen serve the next,
    // so made stays at 13 or fewer.
    for (int step = 1; step <= 50; ++step) table->setContentOffset({0, step * 480.0});
    EXPECT_LE(rows->made, 13);
    auto paths = table->indexPathsForVisibleRows();
    ASSERT_FALSE(paths.empty());
    // 24000 / 44 is 545.45, so row 545 is the top visible row, partly hidden.
    EXPECT_EQ(paths.front(), NSIndexPath::indexPathForRow(24000 / 44, 0));
    EXPECT_EQ(shownTexts(*table).front(), "0.545");
    // Jumping to the last row at the bottom still needs no new cells.
    table->scrollToRowAtIndexPath({0, 9999}, UITableViewScrollPosition::Bottom, false);
    EXPECT_EQ(shownTexts(*table).back(), "0.9999");
    EXPECT_LE(rows->made, 13);
}

TEST_F(TableViewTest, DragMovesRowsIntoViewAndTellsTheDelegateBeforeEachShows) {
    makeTable({100});
    rows->calls.clear();
    drag({160, 400}, {160, 312});  // two rows
    // Rows 0 to 10 covered 0 to 484; after 88 points the view covers 88 to 568, rows 2 to 12, so
    // rows 11 and 12 appear in that order.
    EXPECT_EQ(rows->calls, (std::vector<std::string>{"willDisplay 0.11", "willDisplay 0.12"}));
    // Row 0 spans 0 to 44, above the offset of 88, so it has no cell.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 12})->frame().origin.y, 12 * 44);
}

TEST_F(TableViewTest, RowHeightsPlaceRowsAndFindThemAgain) {
    makeTable({5});
    // The negative height is logged and treated as 0.
    rows->heights = {{{0, 0}, 100}, {{0, 1}, 20}, {{0, 2}, -30}, {{0, 3}, 60}};
    table->reloadData();
    EXPECT_TRUE(loggedContaining("-30"));
    struct Case {
        NSIndexPath row;
        CGFloat top, height;
    };
    // Tops are running sums: 0, 100, 120, then 120 again because row 2 is 0 high, and 180; row 4
    // has no entry and takes 44.
    for (Case c : {Case{{0, 0}, 0, 100}, Case{{0, 1}, 100, 20}, Case{{0, 2}, 120, 0}, Case{{0, 3}, 120, 60},
                   Case{{0, 4}, 180, 44}}) {
        CGRect r = table->rectForRowAtIndexPath(c.row);
        EXPECT_EQ(r.origin.y, c.top) << c.row.row;
        EXPECT_EQ(r.size.height, c.height) << c.row.row;
    }
    // y 119 falls in row 1 (100 to 120); y 130 passes the empty row 2 into row 3 (120 to 180); y
    // 500 lies below the 224 points of content.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 119}), NSIndexPath::indexPathForRow(1, 0));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 130}), NSIndexPath::indexPathForRow(3, 0));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 500}), std::nullopt);
    // 100 + 20 + 0 + 60 + 44 = 224.
    EXPECT_EQ(table->contentSize().height, 224);
}

TEST_F(TableViewTest, SectionsHeadersAndTableHeaderStackInOrder) {
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, 320, 100));
    makeTable({3, 30});
    rows->headerTitles = {{0, "第一组"}, {1, "第二组"}};
    table->setTableHeaderView(header);
    // The titles and header are set after makeTable, so a reload is needed before the layout uses
    // them.
    table->reloadData();
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 320, 100));
    EXPECT_EQ(table->rectForHeaderInSection(0), CGRectMake(0, 100, 320, 22));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).origin.y, 122);
    // The 22-point section header follows the 100-point table header, so rows start at 122; three
    // 44-point rows put section 1's header at 254.
    EXPECT_EQ(table->rectForHeaderInSection(1).origin.y, 122 + 3 * 44);
    auto label = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(table->headerViewForSection(1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textLabel()->text(), "第二组");
    // A plain table's header stays at the top while its section scrolls under it.
    table->setContentOffset({0, 600});
    // Offset 600 lies in section 1, which starts at 254, so its header is pinned at the top of the
    // visible area; section 0 ended at 254, so its header has no view.
    EXPECT_EQ(table->headerViewForSection(1)->frame().origin.y, 600);
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
}

TEST_F(TableViewTest, GroupedSectionsKeepTheirHeadersInPlace) {
    makeTable({2, 2}, UITableViewStyle::Grouped);
    rows->headerTitles = {{1, "设置"}};
    table->reloadData();
    // Untitled sections get 18 points and titled ones 38.
    EXPECT_EQ(table->rectForHeaderInSection(0).size.height, 18);
    EXPECT_EQ(table->rectForHeaderInSection(1).size.height, 38);
    table->setContentOffset({0, 150});
    // At offset 150 the grouped header stays at its computed place instead of pinning.
    EXPECT_EQ(table->headerViewForSection(1)->frame().origin.y, table->rectForHeaderInSection(1).origin.y);
}

TEST_F(TableViewTest, TapSelectsAndDeselectionFades) {
    makeTable({20});
    // y = 98 falls in row 2, which spans 88 to 132.
    tap({160, 2 * 44 + 10});
    EXPECT_EQ(rows->calls.back(), "select 0.2");
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(2, 0));
    auto cell = table->cellForRowAtIndexPath({0, 2});
    EXPECT_TRUE(cell->isSelected());
    table->deselectRowAtIndexPath({0, 2}, true);
    // The animated deselect changes the selected state at once.
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    // A drag is a scroll, not a tap.
    rows->calls.clear();
    drag({160, 300}, {160, 200});
    // Either no call was logged, or the last one is not a select.
    EXPECT_TRUE(rows->calls.empty() || rows->calls.back().rfind("select", 0) != 0);
}

TEST_F(TableViewTest, SwipeShowsDeleteAndItsTapRemovesTheRow) {
    makeTable({6});
    rows->editable = true;
    // From x 300 to 150 within row 1 (44 to 88), in 0.15 s with no rest: a quick sideways swipe.
    drag({300, 44 + 20}, {150, 44 + 22}, 0.15, 0);
    ASSERT_EQ(table->indexPathShowingDeleteConfirmation(), NSIndexPath::indexPathForRow(1, 0));
    auto cell = table->cellForRowAtIndexPath({0, 1});
    EXPECT_TRUE(cell->showingDeleteConfirmation());
    // The swipe did not scroll the table sideways.
    EXPECT_DOUBLE_EQ(table->contentOffset().x, 0);
    tap({300, 44 + 22});  // on the button at the right end of the row
    EXPECT_EQ(rows->calls.back(), "delete 0.1");
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    // After 0.5 s the remaining cells have closed up over the deleted row.
    RunLoop::main().advance(0.5);
    EXPECT_EQ(shownTexts(*table), (std::vector<std::string>{"0.0", "0.2", "0.3", "0.4", "0.5"}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->frame().origin.y, 44);
}

TEST_F(TableViewTest, SwipeOnARowThatCannotBeEditedDoesNothing) {
    makeTable({6});
    // editable is false by default, so the swipe shows nothing.
    drag({300, 64}, {150, 66}, 0.15, 0);
    EXPECT_EQ(table->indexPathShowingDeleteConfirmation(), std::nullopt);
    EXPECT_EQ(rows->calls.size(), 6u);  // only the will-display calls of the first screen
}

TEST_F(TableViewTest, InsertsAndDeletesMoveTheRowsOnScreen) {
    makeTable({4});
    rows->sections[0].insert(rows->sections[0].begin(), "new");
    // The data already holds "new", so the counts agree with the insert.
    table->insertRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimation::Fade);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(shownTexts(*table), (std::vector<std::string>{"new", "0.0", "0.1", "0.2", "0.3"}));
    table->beginUpdates();
    // Indexes shift as each erase runs: erasing 1 removes "0.0" and then erasing 2 removes "0.2",
    // while the table is told the rows' places before the batch, 1 and 3.
    rows->sections[0].erase(rows->sections[0].begin() + 1);
    rows->sections[0].erase(rows->sections[0].begin() + 2);
    table->deleteRowsAtIndexPaths({{0, 1}}, UITableViewRowAnimation::Fade);
    table->deleteRowsAtIndexPaths({{0, 3}}, UITableViewRowAnimation::Fade);
    table->endUpdates();
    RunLoop::main().advance(0.5);
    EXPECT_EQ(shownTexts(*table), (std::vector<std::string>{"new", "0.1", "0.3"}));
    // Three rows remain at 44 points each.
    EXPECT_EQ(table->contentSize().height, 3 * 44);
}

TEST_F(TableViewTest, BadInputIsLoggedAndSurvived) {
    makeTable({3});
    // Row 7 of a three-row section is logged and no scroll happens.
    table->scrollToRowAtIndexPath({0, 7}, UITableViewScrollPosition::Top, false);
    EXPECT_TRUE(loggedContaining("(section 0, row 7) is out of range"));
    // Section 4 does not exist; the call must go through anyway.
    table->deselectRowAtIndexPath({4, 0}, false);
    // A negative section gives a zero rectangle.
    EXPECT_EQ(table->rectForRowAtIndexPath({-1, 0}), CGRectZero);
    // The data source changed without saying so: the table reloads rather than lie.
    rows->sections[0].push_back("extra");
    rows->sections[0].push_back("more");
    // The table is told of one new row but two were added, 3 + 1 is not 5, so it logs the update
    // and reloads; all five rows then show.
    table->insertRowsAtIndexPaths({{0, 3}}, UITableViewRowAnimation::None);
    EXPECT_TRUE(loggedContaining("invalid update"));
    EXPECT_EQ(table->visibleCells().size(), 5u);
    rows->answerNoCell = true;
    // With no cells given, the failure is logged and the five cells already shown stay.
    table->reloadData();
    EXPECT_TRUE(loggedContaining("gave no cell"));
    EXPECT_EQ(table->visibleCells().size(), 5u);
}

namespace {
// A board that lists rows and leaves the will-display call to the controller's own.
class Board : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    // Two rows in any section asked about.
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 2; }
    // A new cell every time; this class never dequeues.
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return std::make_shared<UITableViewCell>();
    }
    using UIViewController::tableViewWillDisplayCell;
};
}  // namespace

TEST_F(TableViewTest, AControllerDelegateAnswersWillDisplayThroughItsHook) {
    std::vector<long> seen;
    // Swaps the controller-wide will-display hook for a recording one; restore puts the original
    // back so later tests run with it.
    UIViewController::hooks().tableViewWillDisplayCell.exchange(
        [&](UIViewController&, UITableView&, UITableViewCell& cell, const NSIndexPath& p) {
            cell.setSeparatorInset(UIEdgeInsetsZero);
            seen.push_back(p.row);
        });
    auto board = std::make_shared<Board>();
    table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 480));
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(board));
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(board));
    // Showing lays out the table, and the hook runs for each row that appears.
    show(table);
    UIViewController::hooks().tableViewWillDisplayCell.restore();
    EXPECT_EQ(seen, (std::vector<long>{0, 1}));
    // The inset the hook set stays on the cell.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->separatorInset(), UIEdgeInsetsZero);
    // A delegate that is no controller is not touched.
    UIViewController::hooks().tableViewWillDisplayCell.exchange(
        [&](UIViewController&, UITableView&, UITableViewCell&, const NSIndexPath&) { seen.push_back(-1); });
    // Rows is not a UIViewController, so the hook never runs and seen stays at 2.
    makeTable({2});
    UIViewController::hooks().tableViewWillDisplayCell.restore();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TableViewTest, DataSourceAndDelegateAreHeldWeakly) {
    makeTable({3});
    // Watches Rows while the fixture drops its only reference; expiry shows the table kept nothing
    // alive.
    std::weak_ptr<Rows> weak = rows;
    rows.reset();
    EXPECT_TRUE(weak.expired());
    table->reloadData();
    // With the data source gone, the table reports no sections.
    EXPECT_EQ(table->numberOfSections(), 0);
    // A tap must still go through with no delegate.
    tap({160, 20});
}
