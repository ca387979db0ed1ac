// The app's home tab, its feed scrolled one page per frame: carousel, quick entries,
// hot-sell blocks, class blocks with their sideways goods rows and brand pictures, every
// row made or reused, laid out and drawn with its pictures, the whole window drawn with the
// frosted navigation bar and tab bar over it. The app is launched against the demo shop on
// this machine, and every picture it shows is in the image cache's memory before the frames
// are timed (the feed is scrolled through once, each page waiting for its pictures).
// After each timed frame (outside the time) the pictures on screen are counted
// (PictureCount.h); one asked for and not shown fails the run. Goal: under 4 ms a frame.
// Read the median.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLHomeView.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "LaunchedApp.h"
#include "PictureCount.h"
#include "ScrollRatio.h"
#include "foundation/RunLoop.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "uikit/UIWindow.h"

namespace {

struct HomeFeed : benchapp::LaunchedApp {
    HomeFeed() {
        auto board = delegate->homeBoard();
        if (board && !board->slidingMenus().empty())
            page = std::dynamic_pointer_cast<VLHomeView>(board->slidingMenus()[0]->item_view);
        if (!page) return;
        // Once through the feed, each page's pictures loaded before the next.
        do {
            frame();
            RunLoop::main().runUntil([] { return benchapp::settled(); }, 30);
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

    std::shared_ptr<UIWindow> window = host.window();  // what the pictures are counted in
    std::shared_ptr<VLHomeView> page;
    long frames = 0, pages = 0;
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
    scrollbench::PictureCount pictures;
    constexpr int kRounds = 21, kFrames = 30;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) ms.push_back(scrollbench::perFrame(feed, kFrames, &pictures));
    state.counters["ms_per_frame"] = scrollbench::median(ms);
    state.counters["pages_in_feed"] = double(feed.pages);
    state.counters["pictures_downloaded"] = double(downloads);
    state.counters["pictures_drawn_per_frame"] = double(pictures.drawn) / double(kRounds * kFrames);
    state.counters["memory_MB"] = double(ImageDownloadCache::shared().memoryCost()) / (1 << 20);
    pictures.report(state);
    if (pictures.missing() == 0 && pictures.drawn == 0) state.SkipWithError("no picture was drawn");
}
BENCHMARK(BM_HomeFeedScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
