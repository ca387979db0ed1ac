// The three grids whose size a reply sets, each opened afresh against the demo shop with
// that reply grown to N entries: a home class page's icons (ClassIcons of
// "Class/ClassData"), the find-goods board's tiles of its first class (TailClasses of
// "Class/More") and the search board's hot words ("Product/ProductHotsTarget"). The grown
// reply is written before the clock starts; the shop sends it as it is.
//
// BM_<grid>/N, five rounds of one board each, after one not counted: "ms" from the open (the class page: the tap
// on its title, the home board already shown) to the first frame drawn with the grid on
// screen, the reply's transfer and decoding included, its pictures still on their way;
// "heap_MB" the heap in use then over that before the open, "views" the views alive then
// over before. 250, 500 and 1,000 entries show the cost per entry; the median and the
// worst (max) of the rounds are the figures to read.
//
// BM_ClassPageIdle/N: the class page shown with N icons, left alone for 60 s of the clock
// as the window host runs it (each turn lays out and draws the window, then waits a
// sixtieth of a second after a frame that changed, a quarter of a second otherwise; the
// carousel turns every 3 s): "core_share" is the process's processor time over those
// 60 s, the share of a core the page takes while nobody touches it; five rounds.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Classification/VLClassificationBoard.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLNavTableView.h"
#include "Catalogue/Search/VLSearchBoard.h"
#include "Catalogue/Search/VLSearchView.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "DemoShop.h"
#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "net/HTTPEngine.h"
#include "testing/UIDriver.h"
#include "uikit/LiveCounts.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

namespace {

using json = nlohmann::json;

double heapInUseMB() {
    struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1 << 20);
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool settled() {
    return HTTPEngine::shared().activeCount() == 0 && ImageDownloadCache::shared().loadingCount() == 0;
}

// The demo shop in this process (one for all the rounds, so that no picture address goes
// stale), the app pointed at it, and a window to open boards in.
struct GridBench {
    GridBench() : shop(&binaryWideShop()) {
        shop->clearScriptedReplies();
        pointAppAtShop(*shop);
        host.clock().set(double(std::time(nullptr)));
        VLScreen::share().setWidth(host.size().width);
        VLScreen::share().setHeight(host.size().height);
    }
    ~GridBench() {
        host.window()->setRootViewController(nullptr);
        host.runPending();
        ProgressHUD::dismiss();
    }

    // The shop's own body for the path, as the app's request gets it.
    std::string shopBody(const std::string& path, const std::function<void()>& ask) {
        auto body = std::make_shared<std::string>();
        auto guard = std::make_shared<std::mutex>();
        testshop::ScriptedReply peek;
        peek.rewrite = [body, guard](const std::string& shopBody) {
            std::lock_guard lock(*guard);
            *body = shopBody;
            return shopBody;
        };
        shop->scriptReply(path, peek);
        ask();
        driver.runUntil([&] { return settled(); }, 60);
        std::lock_guard lock(*guard);
        return *body;
    }
    void answerNext(const std::string& path, const std::string& body) {
        testshop::ScriptedReply reply;
        reply.body = body;
        shop->scriptReply(path, reply);
    }
    std::shared_ptr<UINavigationController> showInWindow(const std::shared_ptr<UIViewController>& board) {
        auto nav = UINavigationController::initWithRootViewController(board);
        host.window()->setRootViewController(nav);
        return nav;
    }
    void drawFrame() {
        host.window()->layoutIfNeeded();
        benchmark::DoNotOptimize(host.renderer().renderScreen(host.size(), {host.window().get()}));
    }
    void closeAll() {
        // A class page holds its slider item and the item its page: a home board that lives
        // for the whole run never lets them go, one per round has to.
        if (home)
            for (auto& item : home->slidingMenus()) item->item_view = nullptr;
        home.reset();
        host.window()->setRootViewController(nullptr);
        host.advance(1);
        ProgressHUD::dismiss();
        host.runPending();
    }

    testshop::TestShopServer* shop;
    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<VLHomeBoard> home;  // the home board on screen, if any
};

// Five rounds, one board each, with their median and worst.
void rounds(benchmark::internal::Benchmark* b) {
    b->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// No reply on its way (pictures may be).
bool repliesIn() { return HTTPEngine::shared().activeCount() == 0; }

// A round: `prepare` (not timed) leads up to the board, `open` shows it, `shown` says when
// its grid is in. One round first, not counted, leaves the decoder's buffers and the caches
// as later rounds find them.
template <class Prepare, class Open, class Shown>
void timeRounds(benchmark::State& state, GridBench& bench, const std::string& path, const std::string& body,
                Prepare prepare, Open open, Shown shown) {
    state.counters["reply_MB"] = double(body.size()) / (1 << 20);
    auto round = [&](bool counted) {
        prepare();
        bench.host.runPending();
        const double heapBefore = heapInUseMB();
        const long viewsBefore = LiveCounts::views();
        bench.answerNext(path, body);
        auto start = std::chrono::steady_clock::now();
        open();
        if (!bench.driver.runUntil(shown, 600)) {
            state.SkipWithError("the grid did not show");
            return false;
        }
        bench.drawFrame();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (counted) {
            state.SetIterationTime(seconds);
            state.counters["ms"] = seconds * 1000;
            state.counters["heap_MB"] = heapInUseMB() - heapBefore;
            state.counters["views"] = double(LiveCounts::views() - viewsBefore);
        }
        bench.closeAll();
        return true;
    };
    if (!round(false)) return;
    for (auto _ : state)
        if (!round(true)) return;
}

// The home board with its classes in, the feed page shown.
std::shared_ptr<VLHomeBoard> openHome(GridBench& bench) {
    auto home = bench.home = std::make_shared<VLHomeBoard>();
    home->setIsTop(true);
    bench.showInWindow(home);
    bench.driver.runUntil([&] { return home->slidingMenus().size() > 1 && settled(); }, 60);
    bench.host.advance(0.5);
    return home;
}

std::shared_ptr<VLNavTableView> classPage(const std::shared_ptr<VLHomeBoard>& home) {
    return home->slidingMenus().size() > 1 ? std::dynamic_pointer_cast<VLNavTableView>(home->slidingMenus()[1]->item_view)
                                           : nullptr;
}

// The first class's page turned to, as a tap on its title does.
std::shared_ptr<VLNavTableView> turnToFirstClass(GridBench& bench, const std::shared_ptr<VLHomeBoard>& home) {
    if (home->slidingMenus().size() < 2) return nullptr;
    bench.driver.tapText(home->slidingMenus()[1]->item_name);
    return classPage(home);
}

// "Class/ClassData" with its icons grown to n, each the shop's first with a name of its own
// and without the price an icon does not show, so that 100,000 fit in the 16 MB the app
// takes of a reply.
std::string grownIcons(const std::string& shopBody, long n) {
    auto reply = json::parse(shopBody);
    auto& icons = reply["Data"]["ClassIcons"];
    json first = icons.at(0), grown = json::array();
    first["ShowData"].erase("Price");
    for (long i = 0; i < n; ++i) {
        json icon = first;
        icon["ShowData"]["Title"] = "图标" + std::to_string(i);
        grown.push_back(std::move(icon));
    }
    icons = std::move(grown);
    return reply.dump();
}

std::string classDataBody(GridBench& bench, long n) {
    auto home = openHome(bench);
    auto body = bench.shopBody("/Class/ClassData", [&] { turnToFirstClass(bench, home); });
    bench.closeAll();
    return grownIcons(body, n);
}

void BM_ClassPageIcons(benchmark::State& state) {
    GridBench bench;
    const std::string body = classDataBody(bench, state.range(0));
    std::weak_ptr<VLNavTableView> page;
    timeRounds(
        state, bench, "/Class/ClassData", body, [&] { openHome(bench); },
        [&] { page = turnToFirstClass(bench, bench.home); },
        [&] {
            auto shown = page.lock();
            return shown && !shown->classIconsArray().empty() && repliesIn();
        });
}
BENCHMARK(BM_ClassPageIcons)->Arg(250)->Arg(500)->Arg(1000)->Arg(100000)->Apply(rounds);

void BM_ClassPageIdle(benchmark::State& state) {
    GridBench bench;
    const std::string body = classDataBody(bench, state.range(0));
    for (auto _ : state) {
        bench.answerNext("/Class/ClassData", body);
        std::weak_ptr<VLNavTableView> page = turnToFirstClass(bench, openHome(bench));
        if (!bench.driver.runUntil(
                [&] {
                    auto shown = page.lock();
                    return shown && !shown->classIconsArray().empty() && settled();
                },
                600)) {
            state.SkipWithError("the icons did not show");
            return;
        }
        bench.host.advance(5);
        bench.drawFrame();
        constexpr double kIdleSeconds = 60;
        const double start = bench.host.clock().now(), cpuStart = processSeconds();
        long frames = 0, turns = 0;
        auto& renderer = bench.host.renderer();
        while (bench.host.clock().now() - start < kIdleSeconds) {
            bench.drawFrame();
            bool drew = !renderer.lastFrameReused();
            frames += drew;
            ++turns;
            bench.host.advance(drew ? 1.0 / 60 : 0.25);
        }
        const double cpu = processSeconds() - cpuStart;
        state.SetIterationTime(cpu);
        state.counters["core_share"] = cpu / kIdleSeconds;
        state.counters["frames_drawn"] = double(frames);
        state.counters["turns"] = double(turns);
        bench.closeAll();
    }
}
BENCHMARK(BM_ClassPageIdle)->Arg(8)->Arg(1000)->Arg(10000)->Apply(rounds);

// "Class/More" with the first class's tail classes grown to n, each the shop's first with a
// name of its own.
std::string grownTails(const std::string& shopBody, long n) {
    auto reply = json::parse(shopBody);
    auto& tails = reply["Data"].at(0)["TailClasses"];
    json first = tails.at(0), grown = json::array();
    for (long i = 0; i < n; ++i) {
        json tail = first;
        tail["Name"] = first.value("Name", std::string()) + std::to_string(i);
        grown.push_back(std::move(tail));
    }
    tails = std::move(grown);
    return reply.dump();
}

void BM_ClassificationTiles(benchmark::State& state) {
    GridBench bench;
    auto body = bench.shopBody("/Class/More", [&] { bench.showInWindow(std::make_shared<VLClassificationBoard>(0)); });
    bench.closeAll();
    body = grownTails(body, state.range(0));
    std::weak_ptr<VLClassificationBoard> board;
    timeRounds(
        state, bench, "/Class/More", body, [] {},
        [&] {
            auto opened = std::make_shared<VLClassificationBoard>(0);
            board = opened;
            bench.showInWindow(opened);
        },
        [&] {
            auto shown = board.lock();
            return shown && !shown->dataSource().empty() && repliesIn();
        });
}
BENCHMARK(BM_ClassificationTiles)->Arg(250)->Arg(500)->Arg(1000)->Arg(100000)->Apply(rounds);

std::string hotWords(long n) {
    json words = json::array();
    for (long i = 0; i < n; ++i) words.push_back({{"Name", "热词" + std::to_string(i)}});
    return json({{"Code", 200}, {"Message", ""}, {"Data", words}}).dump();
}

void BM_SearchHotWords(benchmark::State& state) {
    GridBench bench;
    const std::string body = hotWords(state.range(0));
    std::weak_ptr<VLSearchBoard> board;
    timeRounds(
        state, bench, "/Product/ProductHotsTarget", body, [] {},
        [&] {
            auto opened = std::make_shared<VLSearchBoard>();
            board = opened;
            bench.showInWindow(opened);
        },
        [&] {
            auto shown = board.lock();
            return shown && shown->searchView() && repliesIn();
        });
}
BENCHMARK(BM_SearchHotWords)->Arg(250)->Arg(500)->Arg(1000)->Arg(100000)->Apply(rounds);

}  // namespace

BENCHMARK_MAIN();
