// The goods list board scrolled one screen per frame costs the same for 10,000 goods as
// for 100: only the rows on screen have cells, and each tile's price widths are measured
// once. Both lists show the same 100 goods over and over (names, prices and pictures), so
// they differ only in length: every text is laid out once and then comes from the text
// caches in both, and every tile draws its picture, one of the demo shop's goods pictures
// (the first 100 of its goods picture folder), all in the image cache's memory before the
// frames are timed; a timed frame with a tile lacking its picture fails the benchmark. The
// ratio benchmark reports the long list's per-frame time over the short one's (goal:
// within 1.2). The
// height benchmarks measure the names and postage texts of 10,000 distinct goods once,
// and again from the cache.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "DemoGoodsPictures.h"
#include "ScrollRatio.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "kits/textsize/TextMeasure.h"
#include "render/Renderer.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"
#include "uikit/scroll/UITableView.h"

namespace {

std::string goodsName(long i) {
    static const char* const nouns[] = {"羊绒围巾", "保湿面霜", "婴儿奶粉", "蓝牙耳机", "纯棉四件套", "不粘炒锅"};
    return "品牌" + std::to_string(i % 97) + " 第" + std::to_string(i) + "款" + nouns[i % 6] + "，秋冬换季必备好物";
}

// The demo shop, which serves the goods pictures.
testshop::TestShopServer& shop() {
    static testshop::TestShopServer* server = [] {
        testshop::ServerOptions options;
        options.dataDir = testshop::ServerOptions::demoDataDir();
        auto* started = new testshop::TestShopServer(options);
        started->start();
        return started;
    }();
    return *server;
}

constexpr long kDistinctGoods = 100;

// The demo shop's goods pictures, by name, as its catalogue refers to them.
const std::vector<std::string>& pictureNames() {
    static const std::vector<std::string> names = scrollbench::demoGoodsPictureNames();
    return names;
}

std::string pictureURL(long i) {
    const auto& names = pictureNames();
    // Too few pictures leaves the address empty, which the tile shows without one; the
    // benchmark then has fewer than 100 distinct pictures and says so.
    if (names.empty()) return {};
    return shop().imageBaseURL() + "goods/" + names[std::size_t(i % kDistinctGoods) % names.size()];
}

// A goods-list reply of content records, as the shop sends it: the same 100 goods again
// and again, whatever the length.
Value listReply(long count) {
    auto records = Value::mutableArray();
    for (long n = 0; n < count; ++n) {
        long i = n % kDistinctGoods;
        records.add(Value::dictionary({
            {"ActionData", Value::dictionary({{"ActionType", Value(40)}, {"ProductID", Value(i + 1)}})},
            {"ShowData", Value::dictionary({{"Title", Value(goodsName(i))},
                                            {"Price", Value(std::to_string(10 + i % 900) + "." + std::to_string(i % 10) + "0")},
                                            {"MarketPrice", Value(std::to_string(1000 + i % 900) + ".00")},
                                            {"ImgUrl", Value(pictureURL(i))}})},
        }));
    }
    return Value::dictionary({{"Code", Value(200)}, {"Data", records}});
}

struct Screen {
    explicit Screen(long goods) {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        UIScreen::mainScreen()->setScale(2);
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
        VLAppConfig::sharedInstance().setWebApiBase("http://127.0.0.1:9/");  // the first page never arrives
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        board = std::make_shared<VLSearchShopBoard>();
        window->setRootViewController(board);
        board->view();
        board->takeListReply(listReply(goods), 0);  // the first page
        window->layoutIfNeeded();
        // Through the first 100 goods (50 rows of 260 points) once, each screen waiting for
        // its pictures.
        for (int screen = 0; screen < 25; ++screen) {
            frame();
            RunLoop::main().runUntil([] { return ImageDownloadCache::shared().loadingCount() == 0; }, 30);
        }
    }
    // One frame: the list moves on by a screen (back to the top at the end), lays out and
    // is drawn.
    void frame() {
        auto& table = *board->tableView();
        CGFloat next = table.contentOffset().y + table.bounds().size.height;
        if (next > table.maximumContentOffset().y) next = -table.contentInset().top;
        table.setContentOffset({0, next});
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.renderScreen({375, 667}, {window.get()}));
    }
    Renderer renderer{2};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<VLSearchShopBoard> board;
};

// Medians of 21 rounds of 60 drawn frames.
void BM_GoodsListScrollRatio(benchmark::State& state) {
    if (pictureNames().size() < std::size_t(kDistinctGoods)) {
        state.SkipWithError("the demo shop has fewer than 100 goods pictures");
        for (auto _ : state) {
        }
        return;
    }
    scrollbench::reportScrollRatio<Screen>(state, 60, 21);
}
BENCHMARK(BM_GoodsListScrollRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heights of 10,000 distinct goods from their detail replies: all measured afresh, then
// the same goods again with every text already measured.
std::vector<Value> detailReplies() {
    std::vector<Value> replies;
    for (long i = 0; i < 10000; ++i)
        replies.push_back(Value::dictionary({{"Data", Value::dictionary({
            {"Name", Value(goodsName(i))},
            {"Postage", Value("满" + std::to_string(i % 300) + "元包邮，偏远地区除外，一般3至5个工作日送达")},
        })}}));
    return replies;
}

void BM_GoodsHeightsMeasuredOnce(benchmark::State& state) {
    VLScreen::share().setWidth(375);
    auto replies = detailReplies();
    for (auto _ : state) {
        state.PauseTiming();
        TextMeasure::clearCache();
        state.ResumeTiming();
        for (auto& reply : replies) benchmark::DoNotOptimize(VLShopping::goodsFromDetailReply(reply)->nameHeight);
    }
}
BENCHMARK(BM_GoodsHeightsMeasuredOnce)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GoodsHeightsFromTheCache(benchmark::State& state) {
    VLScreen::share().setWidth(375);
    auto replies = detailReplies();
    for (auto& reply : replies) VLShopping::goodsFromDetailReply(reply);
    for (auto _ : state)
        for (auto& reply : replies) benchmark::DoNotOptimize(VLShopping::goodsFromDetailReply(reply)->nameHeight);
    state.counters["cached_texts"] = double(TextMeasure::cacheSize());
}
BENCHMARK(BM_GoodsHeightsFromTheCache)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
