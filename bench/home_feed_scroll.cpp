// The home feed scrolled one screen per frame: carousel, quick entries, hot-sell blocks,
// class blocks with their sideways goods rows and brand pictures, every row made or
// reused, laid out and drawn. Goal: under 4 ms a frame. Read the median.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Catalogue/Home/VLHomeView.h"
#include "ScrollRatio.h"
#include "foundation/RunLoop.h"
#include "render/Renderer.h"
#include "uikit/UIWindow.h"

namespace {

Value record(int type, const char* idKey, long id, const std::string& title) {
    return Value::dictionary({
        {"ActionData", Value::dictionary({{"ActionType", Value(type)}, {idKey, Value(std::to_string(id))}})},
        {"ShowData", Value::dictionary({{"Title", Value(title)}, {"Price", Value(std::to_string(10 + id % 90) + ".90")},
                                        {"EndTime", Value("2099-01-01 00:00:00")}})},
    });
}

Value goods(long id) { return record(40, "GoodsID", id, "品牌" + std::to_string(id % 37) + " 第" + std::to_string(id) + "款保湿面霜"); }

// A feed as the shop sends it, with the given number of blocks of each kind.
Value feed(int blocks) {
    auto heads = Value::mutableArray(), hots = Value::mutableArray(), tails = Value::mutableArray(),
         brands = Value::mutableArray();
    long id = 1;
    for (int i = 0; i < 6; ++i) heads.add(record(90, "CollectionID", i + 1, "专题" + std::to_string(i)));
    for (int i = 0; i < blocks; ++i) {
        hots.add(Value::dictionary({{"BigPic", record(90, "CollectionID", i + 1, "热销" + std::to_string(i))},
                                    {"SmallPics", Value::array({goods(id++), goods(id++)})}}));
        auto list = Value::mutableArray();
        for (int k = 0; k < 4 + i % 4; ++k) list.add(goods(id++));
        tails.add(Value::dictionary({{"Banner", record(10, "TopClassID", i + 1, "分类" + std::to_string(i))}, {"List", list}}));
        brands.add(record(i % 2 ? 50 : 90, i % 2 ? "BrandID" : "CollectionID", i + 1, "品牌" + std::to_string(i)));
    }
    return Value::dictionary({{"HeadPics", heads}, {"Hots", hots}, {"TailClasses", tails}, {"Brands", brands}});
}

struct Screen {
    explicit Screen(int blocks) {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
        VLAppConfig::sharedInstance().setWebApiBase("http://127.0.0.1:9/");  // the page's own load never arrives
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        page = VLHomeView::initWithFrame(CGRectMake(0, 0, 375, 667));
        window->addSubview(page);
        page->takeFeed(feed(blocks));
        window->layoutIfNeeded();
    }
    // One frame: the feed moves on by a screen (back to the top at the end), lays out and
    // is drawn.
    void frame() {
        CGFloat next = page->contentOffset().y + page->bounds().size.height;
        if (next > page->maximumContentOffset().y) next = 0;
        page->setContentOffset({0, next});
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.renderScreen({375, 667}, {window.get()}));
    }
    Renderer renderer{2};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<VLHomeView> page;
};

// Medians of 21 rounds of 30 drawn frames through a feed of 8 blocks of each kind.
void BM_HomeFeedScroll(benchmark::State& state) {
    Screen screen(8);
    std::vector<double> ms;
    for (auto _ : state)
        for (int round = 0; round < 21; ++round) ms.push_back(scrollbench::perFrame(screen, 30));
    state.counters["ms_per_frame"] = scrollbench::median(ms);
}
BENCHMARK(BM_HomeFeedScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
