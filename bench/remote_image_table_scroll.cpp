// A 10,000-row table whose rows each show a remote picture from the test shop server,
// scrolled by a screen per frame and drawn, in three modes: "plain", the same table
// without pictures; "warm", every picture in the image cache's memory; "cold", nothing in
// memory or on disk, so the downloads and decoding run beside the frames and a row whose
// picture has not arrived yet is drawn without it (the counter rows_with_picture says
// which share of the rows drawn showed theirs). Decoding never runs on the frame path:
// pictures arrive decoded and are only set on their views.
//
// Each mode is one benchmark of 9 repetitions, and the repetitions of the three run
// interleaved in random order (Google Benchmark's random interleaving, on by default
// here), so that the machine's changing speed falls on all three alike; read the medians.
// At the end the program prints the ratios of the medians to the plain table's. The goal:
// warm within 1.3x of plain.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
        for (auto& cell : table->visibleCells()) {
            ++rowsDrawn;
            rowsWithPicture += cell->imageView()->image() != nullptr;
        }
    }
    long rowsDrawn = 0, rowsWithPicture = 0;
    std::shared_ptr<Rows> rows;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITableView> table;
    Renderer renderer;
};

const char* const kModeNames[] = {"plain", "warm", "cold"};
std::map<int, std::vector<double>> perMode;  // ms per frame of each repetition

// One repetition of a mode: a fresh screen (set up untimed), 20 frames to fill the reuse
// pool, then 200 timed frames.
void BM_RemoteImageTableScroll(benchmark::State& state) {
    static bool textsMeasured = [] {
        // The rows' texts are measured once per process: a pass first, so no mode pays it.
        Screen first(NoPictures);
        for (int i = 0; i < 200; ++i) first.frame();
        return true;
    }();
    benchmark::DoNotOptimize(textsMeasured);
    Mode mode = Mode(state.range(0));
    Screen screen(mode);
    for (int i = 0; i < 20; ++i) screen.frame();
    screen.rowsDrawn = screen.rowsWithPicture = 0;
    constexpr int kFrames = 200;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) screen.frame();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000 / kFrames);
        perMode[mode].push_back(ms / kFrames);
    }
    state.SetLabel(kModeNames[mode]);
    state.counters["rows_with_picture"] = screen.rowsDrawn ? double(screen.rowsWithPicture) / screen.rowsDrawn : 0;
}
BENCHMARK(BM_RemoteImageTableScroll)
    ->ArgName("mode")
    ->DenseRange(NoPictures, Cold)
    ->Iterations(1)
    ->Repetitions(9)
    ->UseManualTime()
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace

// The benchmark's own main, with the modes' repetitions interleaved unless told otherwise,
// and the ratios printed at the end.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool told = false;
    for (int i = 1; i < argc; ++i) told |= std::string(argv[i]).starts_with("--benchmark_enable_random_interleaving");
    if (!told) args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double plain = median(perMode[NoPictures]);
    for (Mode mode : {Warm, Cold})
        if (plain > 0 && !perMode[mode].empty())
            std::printf("%s over plain, median ms per frame: %.3f / %.3f = %.2f (%zu repetitions)\n", kModeNames[mode],
                        median(perMode[mode]), plain, median(perMode[mode]) / plain, perMode[mode].size());
    return 0;
}
