// The demo shop's home feed scrolled one screen per frame: carousel, quick entries,
// hot-sell blocks, class blocks with their sideways goods rows and brand pictures, every
// row made or reused, laid out and drawn with its pictures. The feed comes from the demo
// shop on this machine as the app asks for it, and every picture it shows is in the image
// cache's memory before the frames are timed (the feed is scrolled through once, each
// screen waiting for its pictures). Goal: under 4 ms a frame. Read the median.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Catalogue/Home/VLHomeView.h"
#include "ScrollRatio.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "DemoShop.h"
#include "net/HTTPEngine.h"
#include "render/Renderer.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

namespace {

bool settled() { return HTTPEngine::shared().activeCount() == 0 && ImageDownloadCache::shared().loadingCount() == 0; }

struct Screen {
    Screen() {
        testshop::ServerOptions options;
        options.dataDir = testshop::ServerOptions::demoDataDir();
        shop = std::make_unique<testshop::TestShopServer>(options);
        shop->start();
        pointAppAtShop(*shop);

        RunLoop::main().setClock(std::make_shared<ManualClock>());
        UIScreen::mainScreen()->setScale(2);
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        page = VLHomeView::initWithFrame(CGRectMake(0, 0, 375, 667));
        window->addSubview(page);
        settle();
        // Once through the feed, each screen's pictures loaded before the next.
        do {
            frame();
            settle();
        } while (page->contentOffset().y > 0);
        screens = frames;
    }
    void settle() {
        RunLoop::main().runUntil([] { return settled(); }, 30);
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
        ++frames;
    }
    std::unique_ptr<testshop::TestShopServer> shop;
    Renderer renderer{2};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<VLHomeView> page;
    long frames = 0, screens = 0;
};

// Medians of 21 rounds of 30 drawn frames.
void BM_HomeFeedScroll(benchmark::State& state) {
    Screen screen;
    std::size_t downloads = ImageDownloadCache::shared().downloadCount();
    std::vector<double> ms;
    for (auto _ : state)
        for (int round = 0; round < 21; ++round) ms.push_back(scrollbench::perFrame(screen, 30));
    state.counters["ms_per_frame"] = scrollbench::median(ms);
    state.counters["screens_in_feed"] = double(screen.screens);
    state.counters["pictures"] = double(downloads);
    // Pictures that were not in memory when their rows came back (0: every one was).
    state.counters["pictures_missing_while_timed"] = double(ImageDownloadCache::shared().loadingCount());
    state.counters["memory_MB"] = double(ImageDownloadCache::shared().memoryCost()) / (1 << 20);
}
BENCHMARK(BM_HomeFeedScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
