// A 10,000-row table whose rows each show a remote picture from the test shop server,
// scrolled by a screen per frame and drawn: with the image cache warm (every picture in
// memory), cold (nothing in memory or on disk; downloads and decoding run beside the
// frames), and the same table without pictures. Decoding never runs on the frame path:
// pictures arrive decoded and are only set on their views. The goal: per-frame time
// within 1.5x of the table without pictures.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "kits/imagecache/RemoteImage.h"
#include "render/Renderer.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/ImageCodec.h"
#include "uikit/scroll/UITableView.h"

namespace {

constexpr int kPictures = 200;  // distinct pictures the rows cycle through
constexpr long kRows = 10000;

enum Mode { NoPictures = 0, Warm = 1, Cold = 2 };

testshop::TestShopServer& server() {
    static testshop::TestShopServer* shop = [] {
        auto* s = new testshop::TestShopServer();
        s->start();
        for (int i = 0; i < kPictures; ++i) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 88, 88);
            cairo_t* cr = cairo_create(surface);
            cairo_set_source_rgb(cr, (i % 7) / 7.0, (i % 11) / 11.0, (i % 13) / 13.0);
            cairo_paint(cr);
            cairo_destroy(cr);
            Bytes png = ImageCodec::encodePNG(surface);
            cairo_surface_destroy(surface);
            std::ofstream(std::filesystem::path(s->runDir()) / "uploads" / ("p" + std::to_string(i) + ".png"),
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        return s;
    }();
    return *shop;
}

std::string pictureURL(long row) { return server().webBaseURL() + "uploads/p" + std::to_string(row % kPictures) + ".png"; }

class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit Rows(bool pictures) : pictures_(pictures) {}
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return kRows; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath p) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "row");
        cell->textLabel()->setText("商品 " + std::to_string(p.row));
        cell->detailTextLabel()->setText("￥" + std::to_string(p.row % 500) + ".00");
        if (pictures_) setImageWithURL(cell->imageView(), pictureURL(p.row));
        return cell;
    }
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 52; }

private:
    bool pictures_;
};

struct Screen {
    explicit Screen(Mode mode) : rows(std::make_shared<Rows>(mode != NoPictures)) {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        auto& cache = ImageDownloadCache::shared();
        cache.clearMemory();
        bool cleared = false;
        cache.clearDisk([&] { cleared = true; });
        RunLoop::main().runUntil([&] { return cleared; });
        if (mode == Warm) {
            // One at a time: the test server serves a few connections at once.
            for (int i = 0; i < kPictures; ++i) {
                bool loaded = false;
                cache.loadImage(pictureURL(i), [&](auto, auto, auto) { loaded = true; });
                RunLoop::main().runUntil([&] { return loaded; }, 20);
            }
        }
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        table = std::make_shared<UITableView>(window->bounds());
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        window->layoutIfNeeded();
    }
    // One frame: what arrived is delivered, the list moves on by a screen, lays out and is drawn.
    void frame() {
        RunLoop::main().runPending();
        CGFloat next = table->contentOffset().y + table->bounds().size.height;
        if (next > table->maximumContentOffset().y) next = 0;
        table->setContentOffset({0, next});
        window->layoutIfNeeded();
        renderer.renderFrame(*window);
    }
    std::shared_ptr<Rows> rows;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITableView> table;
    Renderer renderer;
};

double perFrame(Screen& screen, int frames) {
    for (int i = 0; i < 20; ++i) screen.frame();  // warm the reuse pool and the text caches
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) screen.frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

// Per-frame milliseconds of each mode and its ratio to the table without pictures.
void BM_RemoteImageTableScroll(benchmark::State& state) {
    double plain = 0, warm = 0, cold = 0;
    {
        // The rows' texts are measured once per process: a pass first, so no mode pays it.
        Screen first(NoPictures);
        perFrame(first, 200);
    }
    for (auto _ : state) {
        Screen none(NoPictures);
        plain = perFrame(none, 200);
        Screen coldScreen(Cold);
        cold = perFrame(coldScreen, 200);
        Screen warmScreen(Warm);
        warm = perFrame(warmScreen, 200);
    }
    state.counters["ms_per_frame_plain"] = plain;
    state.counters["ms_per_frame_warm"] = warm;
    state.counters["ms_per_frame_cold"] = cold;
    state.counters["ratio_warm"] = plain > 0 ? warm / plain : 0;
    state.counters["ratio_cold"] = plain > 0 ? cold / plain : 0;
}
BENCHMARK(BM_RemoteImageTableScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
