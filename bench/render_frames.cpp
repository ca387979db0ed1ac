// Frame costs of the renderer, drawn as the hosts draw the screen, against the 8.3 ms of a
// 120 Hz frame: a flat 375 x 667 screen of 30 labels and 10 images, and the app's real
// home tab (the app launched against the demo shop, past its launch overlay, the feed and
// its pictures loaded). Goals: the flat screen's full redraw under 8 ms, one changed label
// under 0.3 ms (only its rectangle is painted again), nothing changed under 0.05 ms; the
// home tab's full redraw (every view's content and every text laid out afresh, the whole
// screen painted, both frosted bars blurred afresh; pictures drawn from their copies at
// their size) under 3 ms and 30 M instructions; its navigation bar drawn again over content
// that did not change under 0.2 ms.
// views_redrawn is the number of views whose content the last timed frame drew.

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppCore/Config/VLAppConfig.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "LaunchedApp.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "DemoShop.h"
#include "net/HTTPEngine.h"
#include "uikit/UIApplication.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/TextLayout.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

std::shared_ptr<UIImage> sampleImage(int seed) {
    UIGraphicsBeginImageContextWithOptions({60, 60}, false, 2);
    auto ctx = UIGraphicsGetCurrentContext();
    ctx->setFillColor(UIColor::colorWithRed(0.2 + 0.07 * seed, 0.5, 0.9 - 0.06 * seed, 1));
    ctx->fillRect({{0, 0}, {60, 60}});
    ctx->setFillColor(UIColor::whiteColor());
    ctx->fillEllipseInRect({{15, 15}, {30, 30}});
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

struct Screen {
    Screen() {
        auto& root = *host.window();
        root.setBackgroundColor(UIColor::whiteColor());
        for (int i = 0; i < 30; ++i) {
            auto label = std::make_shared<UILabel>(CGRect{{80.0 + (i % 2) * 140, 10.0 + i * 21}, {140, 20}});
            label->setFont(UIFont::systemFontOfSize(13 + i % 3));
            label->setText("商品 " + std::to_string(i) + " 特价 ¥" + std::to_string(10 + i * 3) + ".90");
            root.addSubview(label);
            labels.push_back(label);
        }
        for (int i = 0; i < 10; ++i) {
            auto image = std::make_shared<UIImageView>(sampleImage(i));
            image->setFrame({{10, 10.0 + i * 64}, {60, 60}});
            root.addSubview(image);
            images.push_back(image);
        }
        host.screenshot();
    }
    void frame() { benchmark::DoNotOptimize(host.renderer().renderScreen(host.size(), {host.window().get()})); }

    HeadlessHost host;
    std::vector<std::shared_ptr<UILabel>> labels;
    std::vector<std::shared_ptr<UIImageView>> images;
};

// The app on its home tab, against the demo shop.
struct HomeTab : benchapp::LaunchedApp {
    HomeTab() {
        host.screenshot();
    }
    // Kept out of line, so that callgrind can count this alone (--toggle-collect='*HomeTab::frame*').
    [[gnu::noinline]] void frame() {
        benchmark::DoNotOptimize(host.renderer().renderScreen(host.size(), {host.window().get()}));
    }
    // Every view in the window asks to be drawn again.
    void invalidateAll() {
        std::function<void(UIView&)> mark = [&](UIView& view) {
            view.setNeedsDisplay();
            for (auto& sub : view.subviews()) mark(*sub);
        };
        mark(*host.window());
    }
};

template <class AnyScreen>
void report(benchmark::State& state, AnyScreen& screen) {
    state.counters["budget_120Hz_ms"] = 8.3;
    state.counters["views_redrawn"] = screen.host.renderer().stats().contentRedraws;
    double pixels = 0;
    for (auto& d : screen.host.renderer().lastDamage()) pixels += double(d.width) * d.height;
    state.counters["pixels_painted"] = pixels;
}

// Every view redrawn and every text laid out afresh, the whole screen painted.
void BM_FullRedraw(benchmark::State& state) {
    Screen screen;
    screen.host.renderer().setFullRepaint(true);
    for (auto _ : state) {
        TextLayout::clearCache();
        screen.host.window()->setNeedsDisplay();
        for (auto& label : screen.labels) label->setNeedsDisplay();
        for (auto& image : screen.images) image->setNeedsDisplay();
        screen.frame();
    }
    report(state, screen);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_OneLabelChanged(benchmark::State& state) {
    Screen screen;
    long n = 0;
    for (auto _ : state) {
        screen.labels[7]->setText("库存 " + std::to_string(++n) + " 件");
        screen.frame();
    }
    report(state, screen);
}
BENCHMARK(BM_OneLabelChanged)->Unit(benchmark::kMillisecond);

void BM_NothingDirty(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.frame();
    report(state, screen);
}
BENCHMARK(BM_NothingDirty)->Unit(benchmark::kMicrosecond);

HomeTab& homeTab() {
    static HomeTab* tab = new HomeTab();
    return *tab;
}

// The home tab with every view's content drawn and every text laid out afresh, the whole
// screen painted and both bars blurred afresh, as a first frame is.
void BM_HomeTabFullRedraw(benchmark::State& state) {
    HomeTab& tab = homeTab();
    for (auto _ : state) {
        TextLayout::clearCache();
        tab.invalidateAll();
        tab.host.renderer().invalidate();
        tab.host.renderer().compositor().forgetBackdrops();
        tab.frame();
    }
    report(state, tab);
    const auto& stats = tab.host.renderer().stats();
    state.counters["bars_blurred"] = stats.backdropsBlurred;
    if (stats.backdropsBlurred != 2 || stats.backdropsReused != 0) state.SkipWithError("the bars were not both blurred afresh");
}
BENCHMARK(BM_HomeTabFullRedraw)->Unit(benchmark::kMillisecond);

void BM_HomeTabNothingDirty(benchmark::State& state) {
    HomeTab& tab = homeTab();
    tab.frame();
    for (auto _ : state) tab.frame();
    report(state, tab);
}
BENCHMARK(BM_HomeTabNothingDirty)->Unit(benchmark::kMicrosecond);

// The navigation bar drawn again over content that did not change: the bell's unread dot
// comes and goes, so the whole frosted bar is painted again and copies its kept blur.
void BM_HomeTabBarOverUnchangedContent(benchmark::State& state) {
    HomeTab& tab = homeTab();
    auto board = tab.delegate->homeBoard();
    if (!board) {
        state.SkipWithError("no home board");
        return;
    }
    tab.frame();
    bool shown = false;
    for (auto _ : state) {
        shown = !shown;
        if (shown)
            board->showMessageTips();
        else
            board->hideMessageTips();
        tab.frame();
    }
    board->hideMessageTips();
    report(state, tab);
    const auto& stats = tab.host.renderer().stats();
    state.counters["bars_blurred"] = stats.backdropsBlurred;
    state.counters["bars_copied"] = stats.backdropsReused;
    if (stats.backdropsReused != 1 || stats.backdropsBlurred != 0)
        state.SkipWithError("the frame did not redraw the bar from its kept blur alone");
}
BENCHMARK(BM_HomeTabBarOverUnchangedContent)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
