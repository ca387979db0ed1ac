// A 10,000-row table whose rows each show one of the demo shop's goods pictures, fetched
// from the shop on this machine, scrolled by a screen per frame and drawn, in three modes:
// "plain", the same table without pictures; "warm", every picture in the image cache's
// memory; "cold", every row's picture at an address of its own that was never fetched, so
// each frame asks for a screen of pictures, waits until they have arrived (download and
// decoding, on their queues) and draws the screen with them: a cold frame is the time to
// a screen showing its pictures, not a frame of scrolling. A timed frame with a row lacking
// its picture fails the mode instead of giving a figure.
//
// Each mode is one benchmark of 9 repetitions, and the repetitions of the three run
// interleaved in random order (Google Benchmark's random interleaving, on by default
// here), so that the machine's changing speed falls on all three alike; read the medians.
// At the end the program prints the ratios of the medians to the plain table's. The goal:
// warm within 1.2x of plain.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DemoGoodsPictures.h"
#include "PictureCount.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "kits/imagecache/RemoteImage.h"
#include "render/Renderer.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"
#include "uikit/scroll/UITableView.h"

namespace {

constexpr std::size_t kPictures = 200;  // distinct pictures the warm rows cycle through
constexpr long kRows = 10000;

enum Mode { NoPictures = 0, Warm = 1, Cold = 2 };

// Each cold repetition's addresses are new to the cache, also after the earlier ones.
long coldRun = 0;

testshop::TestShopServer& server() {
    static testshop::TestShopServer* shop = [] {
        testshop::ServerOptions options;
        options.dataDir = testshop::ServerOptions::demoDataDir();
        auto* s = new testshop::TestShopServer(options);
        s->start();
        return s;
    }();
    return *shop;
}

// The first pictures of the demo shop's goods picture folder, by name.
const std::vector<std::string>& pictureNames() {
    static const std::vector<std::string> names = [] {
        auto found = scrollbench::demoGoodsPictureNames();
        if (found.size() > kPictures) found.resize(kPictures);
        return found;
    }();
    return names;
}

// A warm row's picture; a cold row's is the same picture under an address of the row's own.
std::string pictureURL(long row, Mode mode) {
    const auto& names = pictureNames();
    if (names.empty()) return {};
    std::string url = server().imageBaseURL() + "goods/" + names[std::size_t(row) % names.size()];
    return mode == Cold ? url + "?row=" + std::to_string(row) + "&run=" + std::to_string(coldRun) : url;
}

// A row: a 44-point picture at its left, the goods' name and price beside it.
class PictureCell : public UITableViewCell {
public:
    PictureCell() : UITableViewCell(UITableViewCellStyle::Value1, "row") {
        picture->setContentMode(UIViewContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setFrame(CGRectMake(12, 4, 44, 44));
        contentView()->addSubview(picture);
    }
    void layoutSubviews() override {
        UITableViewCell::layoutSubviews();
        // The texts start after the picture.
        for (auto& label : {textLabel(), detailTextLabel()}) {
            CGRect frame = label->frame();
            if (label == textLabel()) frame.origin.x = 66;
            label->setFrame(frame);
        }
    }
    std::shared_ptr<UIImageView> picture = std::make_shared<UIImageView>();
};

class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit Rows(Mode mode) : mode_(mode) {}
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return kRows; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath p) override {
        auto cell = std::dynamic_pointer_cast<PictureCell>(table.dequeueReusableCellWithIdentifier("row"));
        if (!cell) cell = std::make_shared<PictureCell>();
        cell->textLabel()->setText("商品 " + std::to_string(p.row));
        cell->detailTextLabel()->setText("￥" + std::to_string(p.row % 500) + ".00");
        if (mode_ != NoPictures) setImageWithURL(cell->picture, pictureURL(p.row, mode_));
        return cell;
    }
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 52; }

private:
    Mode mode_;
};

bool picturesSettled() { return ImageDownloadCache::shared().loadingCount() == 0; }

struct Screen {
    explicit Screen(Mode mode) : mode(mode), rows(std::make_shared<Rows>(mode)) {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        UIScreen::mainScreen()->setScale(2);
        auto& cache = ImageDownloadCache::shared();
        cache.clearMemory();
        bool cleared = false;
        cache.clearDisk([&] { cleared = true; });
        RunLoop::main().runUntil([&] { return cleared; });
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        table = std::make_shared<UITableView>(window->bounds());
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        window->layoutIfNeeded();
        if (mode == Warm) {
            // Every picture once, at the size the rows show it, a screen at a time.
            for (std::size_t i = 0; i < pictureNames().size(); i += 12) {
                table->setContentOffset({0, CGFloat(i) * 52});
                window->layoutIfNeeded();
                RunLoop::main().runUntil(picturesSettled, 30);
            }
            table->setContentOffset({0, 0});
            window->layoutIfNeeded();
        }
    }
    // One frame: what arrived is delivered, the list moves on by a screen, lays out and is
    // drawn; a cold frame first waits for the screen's pictures.
    void frame() {
        RunLoop::main().runPending();
        CGFloat next = table->contentOffset().y + table->bounds().size.height;
        if (next > table->maximumContentOffset().y) next = 0;
        table->setContentOffset({0, next});
        window->layoutIfNeeded();
        if (mode == Cold) {
            RunLoop::main().runUntil(picturesSettled, 30);
            window->layoutIfNeeded();
        }
        renderer.renderFrame(*window);
    }
    Mode mode;
    std::shared_ptr<Rows> rows;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITableView> table;
    Renderer renderer;
};

const char* const kModeNames[] = {"plain", "warm", "cold"};
std::map<int, std::vector<double>> perMode;  // ms per frame of each repetition

// One repetition of a mode: a fresh screen (set up untimed), 20 frames to fill the reuse
// pool, then 200 timed frames, the pictures on screen counted after each, untimed.
void BM_RemoteImageTableScroll(benchmark::State& state) {
    static bool textsMeasured = [] {
        // The rows' texts are measured once per process: a pass first, so no mode pays it.
        Screen first(NoPictures);
        for (int i = 0; i < 200; ++i) first.frame();
        return true;
    }();
    benchmark::DoNotOptimize(textsMeasured);
    Mode mode = Mode(state.range(0));
    state.SetLabel(kModeNames[mode]);
    if (mode != NoPictures && pictureNames().size() < kPictures) {
        state.SkipWithError("the demo shop has fewer goods pictures than the rows cycle through");
        for (auto _ : state) {
        }
        return;
    }
    ++coldRun;
    Screen screen(mode);
    for (int i = 0; i < 20; ++i) screen.frame();
    constexpr int kFrames = 200;
    scrollbench::PictureCount pictures;
    for (auto _ : state) {
        std::chrono::steady_clock::duration spent{};
        for (int i = 0; i < kFrames; ++i) {
            auto start = std::chrono::steady_clock::now();
            screen.frame();
            spent += std::chrono::steady_clock::now() - start;
            pictures.countOnScreen(*screen.window);
        }
        double ms = std::chrono::duration<double, std::milli>(spent).count();
        state.SetIterationTime(ms / 1000 / kFrames);
        if (pictures.missing() == 0) perMode[mode].push_back(ms / kFrames);
    }
    pictures.report(state);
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
            std::printf("%s over plain, median ms per frame: %.3f / %.3f = %.2f (%zu repetitions)%s\n", kModeNames[mode],
                        median(perMode[mode]), plain, median(perMode[mode]) / plain, perMode[mode].size(),
                        mode == Cold ? " (a cold frame waits for its screen's downloads)" : "");
    return 0;
}
