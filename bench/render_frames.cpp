// Frame costs of the renderer on a 375 x 667 screen of 30 labels and 10 images, drawn as
// the hosts draw the screen, against the 8.3 ms of a 120 Hz frame. Goals: full redraw
// under 8 ms, one changed label under 0.3 ms (only its rectangle is painted again),
// nothing changed under 0.05 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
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

void report(benchmark::State& state, Screen& screen) {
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

}  // namespace
BENCHMARK_MAIN();
