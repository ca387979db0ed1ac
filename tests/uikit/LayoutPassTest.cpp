// A layout pass leaves nothing to lay out again: a table whose section headers all show
// at once (a feed whose lists came back empty) settles after one pass instead of asking
// for another on every turn of the loop.

#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "uikit/scroll/UITableView.h"

namespace {

class CountingTable : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    using UITableView::UITableView;
    int passes = 0;
    long sections = 3;
    void layoutSubviews() override {
        ++passes;
        UITableView::layoutSubviews();
    }
    long numberOfSectionsInTableView(UITableView&) override { return sections; }
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 0; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, NSIndexPath) override { return nullptr; }
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long) override { return 40; }
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, long) override {
        return std::make_shared<UIView>(CGRectMake(0, 0, 320, 40));
    }
};

class LayoutPass : public WindowTest {};

TEST_F(LayoutPass, ATableWithSeveralHeadersOnScreenSettles) {
    for (long sections : {1L, 3L, 6L}) {
        SCOPED_TRACE(sections);
        auto table = std::make_shared<CountingTable>(CGRectMake(0, 0, 320, 480));
        table->sections = sections;
        table->setDataSource(table);
        table->setDelegate(table);
        window->addSubview(table);
        table->reloadData();
        // Turns of the loop with the clock standing still: only work that asks for more
        // keeps them going.
        int turns = 0;
        while (RunLoop::main().runPending() && turns < 50) ++turns;
        EXPECT_LT(turns, 3);
        EXPECT_LE(table->passes, 2);
        EXPECT_EQ(RunLoop::main().pendingCount(), 0u);
        // Every header shows, above the rows, in section order.
        auto views = table->subviews();
        ASSERT_GE(views.size(), std::size_t(sections));
        for (long s = 0; s < sections; ++s)
            EXPECT_EQ(views[views.size() - std::size_t(sections - s)], table->headerViewForSection(s));
        int before = table->passes;
        table->setContentOffset({0, 10});
        while (RunLoop::main().runPending() && turns < 50) ++turns;
        EXPECT_LE(table->passes, before + 1);
        table->removeFromSuperview();
    }
}

}  // namespace
