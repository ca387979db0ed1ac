// The app's home tab, its feed scrolled one page per frame: carousel, quick entries,
// hot-sell blocks, class blocks with their sideways goods rows and brand pictures, every
// row made or reused, laid out and drawn with its pictures, the whole window drawn with the
// frosted navigation bar and tab bar over it. The app is launched against the demo shop on
// this machine, and every picture it shows is in the image cache's memory before the frames
// are timed (the feed is scrolled through once, each page waiting for its pictures).
// After each timed frame (outside the time) the pictures on screen are counted; one asked
// for and not shown fails the run. Goal: under 4 ms a frame. Read the median.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/AppDelegate/MainStoryboard.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLHomeView.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "DemoShop.h"
#include "ScrollRatio.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "kits/imagecache/RemoteImage.h"
#include "net/HTTPEngine.h"
#include "testing/UIDriver.h"
#include "uikit/UIApplication.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UIWindow.h"

namespace {

bool settled() { return HTTPEngine::shared().activeCount() == 0 && ImageDownloadCache::shared().loadingCount() == 0; }

struct HomeFeed {
    HomeFeed() {
        testshop::ServerOptions options;
        options.dataDir = testshop::ServerOptions::demoDataDir();
        shop = std::make_unique<testshop::TestShopServer>(options);
        shop->start();
        pointAppAtShop(*shop);
        host.clock().set(double(std::time(nullptr)));  // signed requests are fresh for the shop
        app = UIApplication::sharedApplication();
        delegate = std::make_shared<AppDelegate>();
        delegate->setWindow(host.window());
        MainStoryboard::instantiateInitialWindow(*delegate);
        app->setDelegate(delegate);
        app->launch();
        // Past the launch overlay, with the feed's replies in.
        for (int i = 0; i < 10; ++i) {
            host.advance(1);
            RunLoop::main().runUntil([] { return settled(); }, 30);
        }
        auto board = delegate->homeBoard();
        if (board && !board->slidingMenus().empty())
            page = std::dynamic_pointer_cast<VLHomeView>(board->slidingMenus()[0]->item_view);
        if (!page) return;
        // Once through the feed, each page's pictures loaded before the next.
        do {
            frame();
            RunLoop::main().runUntil([] { return settled(); }, 30);
            host.window()->layoutIfNeeded();
        } while (page->contentOffset().y > 0);
        pages = frames;
    }
    // One frame: the feed moves on by a page (back to the top at the end), lays out and the
    // window is drawn.
    void frame() {
        CGFloat next = page->contentOffset().y + page->bounds().size.height;
        if (next > page->maximumContentOffset().y) next = 0;
        page->setContentOffset({0, next});
        host.window()->layoutIfNeeded();
        benchmark::DoNotOptimize(host.renderer().renderScreen(host.size(), {host.window().get()}));
        ++frames;
    }
    // The pictures on screen: those shown, and the address of one asked for and not shown.
    void countPictures() {
        for (auto& view : driver.findAllOfType<UIImageView>()) {
            if (imageURL(*view).empty() || !driver.isVisible(*view)) continue;
            if (view->image())
                ++picturesDrawn;
            else
                missing = imageURL(*view);
        }
        for (auto& button : driver.findAllOfType<UIButton>()) {
            if (imageURL(*button).empty() || !driver.isVisible(*button)) continue;
            if (button->currentImage())
                ++picturesDrawn;
            else
                missing = imageURL(*button);
        }
    }
    // Milliseconds a frame over `count` frames, pictures counted after each.
    double timedFrames(int count) {
        for (int i = 0; i < 5; ++i) frame();  // back in step after the last round
        double ms = 0;
        for (int i = 0; i < count; ++i) {
            auto start = std::chrono::steady_clock::now();
            frame();
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            countPictures();
            ++timed;
        }
        return ms / count;
    }

    std::unique_ptr<testshop::TestShopServer> shop;
    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<VLHomeView> page;
    long frames = 0, pages = 0, timed = 0, picturesDrawn = 0;
    std::string missing;
};

// Medians of 21 rounds of 30 drawn frames.
void BM_HomeFeedScroll(benchmark::State& state) {
    HomeFeed feed;
    if (!feed.page) {
        state.SkipWithError("the home tab shows no feed");
        return;
    }
    std::size_t downloads = ImageDownloadCache::shared().downloadCount();
    std::vector<double> ms;
    for (auto _ : state)
        for (int round = 0; round < 21; ++round) ms.push_back(feed.timedFrames(30));
    state.counters["ms_per_frame"] = scrollbench::median(ms);
    state.counters["pages_in_feed"] = double(feed.pages);
    state.counters["pictures_downloaded"] = double(downloads);
    state.counters["pictures_drawn_per_frame"] = feed.timed ? double(feed.picturesDrawn) / double(feed.timed) : 0;
    state.counters["memory_MB"] = double(ImageDownloadCache::shared().memoryCost()) / (1 << 20);
    if (!feed.missing.empty())
        state.SkipWithError(("a picture on screen was not shown: " + feed.missing).c_str());
    else if (feed.picturesDrawn == 0)
        state.SkipWithError("no picture was drawn");
}
BENCHMARK(BM_HomeFeedScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
