// Scrolling a table by one screen per frame, drawn, costs the same for 100 rows as for
// 10,000: only the rows on screen have cells, found by bisection. Every row shows a text
// no frame before it showed (the lap count is part of it), on both lists, so that the
// text layout cache cannot favour the short list. The ratio benchmark reports the
// per-frame time of the long list over the short one.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ScrollRatio.h"
#include "foundation/RunLoop.h"
#include "render/Renderer.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/scroll/UITableView.h"

namespace {
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit Rows(long count) : count_(count) {}
    long lap = 0;  // times the list went back to its top
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return count_; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath p) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "row");
        cell->textLabel()->setText("商品 " + std::to_string(p.row) + " · 第 " + std::to_string(lap) + " 轮");
        cell->detailTextLabel()->setText("￥" + std::to_string(p.row) + "." + std::to_string(lap));
        return cell;
    }
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath p) override {
        return 44 + (p.row % 3) * 8;
    }

private:
    long count_;
};

struct Screen {
    explicit Screen(long rows) : rows(std::make_shared<Rows>(rows)) {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        table = std::make_shared<UITableView>(window->bounds());
        table->setDataSource(this->rows);
        table->setDelegate(this->rows);
        window->addSubview(table);
        window->layoutIfNeeded();
    }
    // One frame: the list moves on by a screen (back to the top at the end, on a new lap),
    // lays out and is drawn.
    void frame() {
        CGFloat next = table->contentOffset().y + table->bounds().size.height;
        if (next > table->maximumContentOffset().y) {
            next = 0;
            ++rows->lap;
        }
        table->setContentOffset({0, next});
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.renderScreen({375, 667}, {window.get()}));
    }
    Renderer renderer{2};
    std::shared_ptr<Rows> rows;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITableView> table;
};

void BM_TableScrollByScreen(benchmark::State& state) {
    Screen screen(state.range(0));
    for (auto _ : state) screen.frame();
    state.counters["cells"] = static_cast<double>(screen.table->visibleCells().size());
}
BENCHMARK(BM_TableScrollByScreen)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The figure: per-frame time with 10,000 rows over that with 100 (1.0 is ideal; the goal
// is within 20%), and each per-frame time in milliseconds (the goal is under 4); medians
// of 21 rounds of 60 drawn frames.
void BM_TableScrollRatio(benchmark::State& state) { scrollbench::reportScrollRatio<Screen>(state, 60, 21); }
BENCHMARK(BM_TableScrollRatio)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
