// One second of the group-buy list: the timer fires, the head row's countdown texts change,
// and the screen is laid out and drawn. With 1,000 group buys loaded the tick costs what it
// costs with 10 (goal: under 2 ms), because only the head row is touched and only the rows
// on screen have cells. Counters: the cells the table holds, and the ticks whose figures
// changed on screen (every one, or the timer did not run).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Promotions/GroupBuy/VLGroupBuyBoard.h"
#include "Promotions/GroupBuy/VLGroupBuyTimeCell.h"
#include "foundation/RunLoop.h"
#include "render/Renderer.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/scroll/UITableView.h"

namespace {

// One page of the list as the shop sends it: open group buys, a day from their end.
Value listPage(long first, long count) {
    auto records = Value::mutableArray();
    for (long i = first; i < first + count; ++i)
        records.add(Value::dictionary({
            {"GroupID", Value("GB" + std::to_string(i))},
            {"Product_ID", Value(std::to_string(1000 + i))},
            {"Name", Value("第" + std::to_string(i) + "款 婴儿配方奶粉 家庭装 三段")},
            {"MarketPrice", Value(std::to_string(100 + i % 400) + ".00")},
            {"GroupPrice", Value(std::to_string(50 + i % 300) + ".90")},
            {"NeedNum", Value(std::int64_t{5 + i % 10})},
            {"JoinNum", Value(std::int64_t{i % 5})},
            {"TStatus", Value(std::int64_t{1})},
            {"Seconds", Value(std::int64_t{86400})},
            {"BeginTime", Value("2026-12-14 10:00:00")},
            {"EndTime", Value("2026-12-15 10:00:00")},
        }));
    return Value::dictionary({{"Code", Value("200")}, {"Data", records}});
}

struct Screen {
    explicit Screen(long groupBuys) {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
        VLAppConfig::sharedInstance().setWebApiBase("http://127.0.0.1:9/");  // the board's own request never arrives
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        board = std::make_shared<VLGroupBuyBoard>();
        window->setRootViewController(board);
        board->view();
        board->viewWillAppear(false);
        for (long page = 1; page <= groupBuys / long(VLGroupBuyBoard::kPageSize); ++page)
            board->takeListReply(listPage((page - 1) * long(VLGroupBuyBoard::kPageSize), long(VLGroupBuyBoard::kPageSize)), page);
        window->layoutIfNeeded();
    }
    ~Screen() { board->viewWillDisappear(false); }
    std::string seconds() const {
        auto cell = board->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        auto label = cell ? std::dynamic_pointer_cast<UILabel>(cell->viewWithTag(VLGroupBuyTimeCell::kSecondsTag)) : nullptr;
        return label ? label->text() : std::string();
    }
    Renderer renderer{2};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<VLGroupBuyBoard> board;
};

void BM_GroupBuyListTick(benchmark::State& state) {
    Screen screen(state.range(0));
    RunLoop::main().advance(1.0);  // past the first tick, which shows the record's own seconds
    double changed = 0;
    for (auto _ : state) {
        auto before = screen.seconds();
        RunLoop::main().advance(1.0);
        screen.window->layoutIfNeeded();
        benchmark::DoNotOptimize(screen.renderer.renderScreen({375, 667}, {screen.window.get()}));
        changed += screen.seconds() != before;
    }
    state.counters["rows"] = double(screen.board->groupListModelArr().size());
    state.counters["cells"] = double(screen.board->tableView()->visibleCells().size());
    state.counters["ticks_shown"] = benchmark::Counter(changed / double(state.iterations()));
}
BENCHMARK(BM_GroupBuyListTick)->Arg(10)->Arg(1000)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
