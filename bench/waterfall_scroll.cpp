// A waterfall scrolled 20 points per frame (a finger's pace at 60 Hz) costs about the same
// for 100 items as for 10,000: a step tests only the rectangles near the items shown. A
// reload measures every item once. The ratio benchmark reports the per-frame time of the
// long list over the short one.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "QXControls/Utils/QXCollectionBoard/QXCollectionView.h"
#include "QXControls/Utils/QXCollectionBoard/QXCollectionViewCell.h"
#include "ScrollRatio.h"
#include "foundation/RunLoop.h"
#include "render/Renderer.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"

namespace {
class Pictures : public QXCollectionViewDataSource {
public:
    explicit Pictures(std::int64_t count) : count_(count) {}
    std::int64_t lap = 0;  // times the list went back to its top: every text shown is new
    std::int64_t numberOfViewsInCollectionView(QXCollectionView&) override { return count_; }
    std::shared_ptr<UIView> collectionViewViewAtIndex(QXCollectionView& view, std::int64_t index) override {
        auto cell = std::dynamic_pointer_cast<QXCollectionViewCell>(view.dequeueReusableView());
        if (!cell) {
            cell = std::make_shared<QXCollectionViewCell>();
            cell->contentView()->addSubview(std::make_shared<UILabel>(CGRectMake(4, 4, 100, 20)));
        }
        std::static_pointer_cast<UILabel>(cell->contentView()->subviews().front())->setText("图 " + std::to_string(index) + " · " + std::to_string(lap));
        return cell;
    }
    double heightForViewAtIndex(std::int64_t index) override { return 120 + static_cast<double>((index * 37) % 90); }

private:
    std::int64_t count_;
};

struct Screen {
    explicit Screen(std::int64_t items) : pictures(std::make_shared<Pictures>(items)) {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        waterfall = std::make_shared<QXCollectionView>(window->bounds());
        waterfall->setNumColsPortrait(2);
        waterfall->setTopMargin(8);
        waterfall->setCollectionViewDataSource(pictures);
        window->addSubview(waterfall);
        waterfall->reloadData();
        window->layoutIfNeeded();
    }
    // One frame: 20 points further (back to the top at the end, on a new lap), layout and
    // drawing.
    void frame() {
        CGFloat next = waterfall->contentOffset().y + 20;
        if (next > waterfall->maximumContentOffset().y) {
            next = 0;
            ++pictures->lap;
        }
        waterfall->setContentOffset({0, next});
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.renderScreen({375, 667}, {window.get()}));
    }
    Renderer renderer{2};
    std::shared_ptr<Pictures> pictures;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QXCollectionView> waterfall;
};

void BM_WaterfallScrollStep(benchmark::State& state) {
    Screen screen(state.range(0));
    for (auto _ : state) screen.frame();
    state.counters["views"] = static_cast<double>(screen.waterfall->visibleViews().size());
}
BENCHMARK(BM_WaterfallScrollStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaterfallReload(benchmark::State& state) {
    Screen screen(state.range(0));
    for (auto _ : state) screen.waterfall->reloadData();
}
BENCHMARK(BM_WaterfallReload)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Per-frame time with 10,000 items over that with 100, and each per-frame time: medians of
// 21 rounds of 100 drawn frames.
void BM_WaterfallScrollRatio(benchmark::State& state) { scrollbench::reportScrollRatio<Screen>(state, 100, 21); }
BENCHMARK(BM_WaterfallScrollRatio)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
