// The app's start as a user sees it: the Velmora executable started as a new process
// against the demo shop on this machine, timed from just before the process is started to
// the first frame drawn (the launch overlay over the tabs) and to the first frame after the
// overlay has gone, which is the home tab with its feed and the feed's pictures drawn (the
// run settles once the replies are in and every asked-for picture is answered). Headless runs move the app's manual clock past the overlay's seconds, so
// the second figure is the work in between, not the overlay's wait. The app's caches are
// cold (a new data folder each start) or warm (the folder of an earlier start); the page
// cache is warm in both. The window run starts SDL's off-screen video driver and is timed
// to its first frame presented. Beside the wall-clock times, the app's own processor time
// by each frame: on a busy machine that is the steadier figure. The main thread's share
// is apart, as work moved off it still counts in the process's.
//
// Goals: first frame under 100 ms headless, the frame after the overlay within 20 ms of
// it, the window's first frame under 300 ms, the home tab with its pictures under 300 ms
// warm. Read the medians.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShopProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kBin = VELMORA_BINARY_DIR;

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

using benchshop::readAll;
using benchshop::spawn;

benchshop::ShopProcess& shop() {
    static benchshop::ShopProcess instance("launch-bench");
    return instance;
}

struct Launch {
    double firstFrameMs = 0, settledFrameMs = 0, exitMs = 0;
    double firstFrameCpuMs = 0, settledFrameCpuMs = 0;  // the app's processor time by then
    double firstFrameMainCpuMs = 0;                     // its main thread's alone
    bool ok = false;
};

// Starts the app with a data folder; headless it runs to its end, in a window it is
// stopped once the first frame is presented.
Launch launchApp(const fs::path& home, bool window) {
    benchshop::ShopProcess& s = shop();
    fs::path times = s.folder / "frame-times.txt";
    fs::remove(times);
    std::map<std::string, std::string> env{
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"SDL_VIDEODRIVER", window ? "offscreen" : ""},
        {"VELMORA_HOME", home.string()},
        {"VELMORA_FRAME_TIMES", times.string()},
        {"VELMORA_WEB_API_BASE", s.web},
        {"VELMORA_ORDER_API_BASE", s.order},
        {"VELMORA_IMAGE_HOST", s.web + "images/"},
        {"VELMORA_STATIC_PAGE_HOST", s.web + "pages/"},
        {"VELMORA_CA_FILE", s.ca},
    };
    Launch result;
    long long start = nowNs();
    pid_t pid = spawn({(kBin / "Velmora").string()}, env, s.folder, s.folder / "app.log");
    if (pid <= 0) return result;
    // "<name> <monotonic ns> <processor ns> <main thread's processor ns>": which number, from 0.
    auto field = [&](const std::string& name, int which = 0) -> long long {
        std::istringstream lines(readAll(times));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(name + " ", 0) != 0) continue;
            std::istringstream numbers(line.substr(name.size() + 1));
            long long values[3] = {0, 0, 0};
            numbers >> values[0] >> values[1] >> values[2];
            return values[which];
        }
        return 0;
    };
    if (window) {
        long long first = 0;
        for (int i = 0; i < 20000 && !first; ++i) {
            first = field("first_frame");
            if (!first) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        result.firstFrameMs = (first - start) / 1e6;
        result.firstFrameCpuMs = field("first_frame", 1) / 1e6;
        result.firstFrameMainCpuMs = field("first_frame", 2) / 1e6;
        result.ok = first > 0;
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitMs = (nowNs() - start) / 1e6;
    long long first = field("first_frame"), settled = field("settled_frame");
    result.firstFrameMs = (first - start) / 1e6;
    result.settledFrameMs = (settled - start) / 1e6;
    result.firstFrameCpuMs = field("first_frame", 1) / 1e6;
    result.firstFrameMainCpuMs = field("first_frame", 2) / 1e6;
    result.settledFrameCpuMs = field("settled_frame", 1) / 1e6;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && first > 0 && settled > 0;
    return result;
}

void report(benchmark::State& state, const Launch& launch) {
    if (!launch.ok) {
        state.SkipWithError("the app did not draw its frames (see app.log in the bench folder)");
        return;
    }
    state.SetIterationTime(launch.firstFrameMs / 1e3);
    state.counters["first_frame_ms"] = launch.firstFrameMs;
    state.counters["first_frame_cpu_ms"] = launch.firstFrameCpuMs;
    state.counters["first_frame_main_cpu_ms"] = launch.firstFrameMainCpuMs;
    if (launch.settledFrameMs > 0) {
        state.counters["overlay_gap_cpu_ms"] = launch.settledFrameCpuMs - launch.firstFrameCpuMs;
        state.counters["after_overlay_ms"] = launch.settledFrameMs;
        state.counters["overlay_gap_ms"] = launch.settledFrameMs - launch.firstFrameMs;
        state.counters["process_ms"] = launch.exitMs;
    }
}

// Arg 0: a new data folder for every start (first launch); 1: the folder of an earlier start.
void BM_LaunchHeadless(benchmark::State& state) {
    if (!shop().ready()) {
        state.SkipWithError("the demo shop did not start");
        return;
    }
    bool warm = state.range(0) == 1;
    fs::path home = shop().folder / "home-warm";
    if (warm && !fs::exists(home)) launchApp(home, false);
    for (auto _ : state) {
        if (!warm) {
            home = shop().folder / ("home-cold-" + std::to_string(nowNs()));
        }
        Launch launch = launchApp(home, false);
        report(state, launch);
        if (!warm) fs::remove_all(home);
    }
}
BENCHMARK(BM_LaunchHeadless)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_LaunchWindow(benchmark::State& state) {
    if (!shop().ready()) {
        state.SkipWithError("the demo shop did not start");
        return;
    }
    fs::path home = shop().folder / "home-window";
    for (auto _ : state) report(state, launchApp(home, true));
}
BENCHMARK(BM_LaunchWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
