#pragma once
// What the scroll benchmarks share: time per drawn frame, and the figure comparing a long
// list with a short one. A Screen is any fixture built from an item count with a frame()
// step that scrolls, lays out and draws, and its `window`. After each timed frame, outside
// the timing, the pictures on screen are counted (PictureCount.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "PictureCount.h"

namespace scrollbench {

template <class Screen>
double perFrame(Screen& screen, int frames, PictureCount* pictures = nullptr) {
    for (int i = 0; i < 5; ++i) screen.frame();  // back in step after the other list's round
    std::chrono::steady_clock::duration spent{};
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        screen.frame();
        spent += std::chrono::steady_clock::now() - start;
        if (pictures) pictures->countOnScreen(*screen.window);
    }
    return std::chrono::duration<double, std::milli>(spent).count() / frames;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Rounds of the short (100 items) and the long list (10,000) in turn, so that the machine's
// changing speed falls on both alike. Reports the medians over the rounds: each list's time
// per frame in milliseconds, and the ratio long over short within a round (1.0 is ideal),
// or an error when a timed frame lacked a picture it asked for.
template <class Screen>
void reportScrollRatio(benchmark::State& state, int frames, int rounds) {
    Screen shortList(100), longList(10000);
    std::vector<double> shortMs, longMs, ratios;
    PictureCount pictures;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            double s = perFrame(shortList, frames, &pictures);
            double l = perFrame(longList, frames, &pictures);
            shortMs.push_back(s);
            longMs.push_back(l);
            if (s > 0) ratios.push_back(l / s);
        }
    }
    state.counters["ms_per_frame_100"] = median(shortMs);
    state.counters["ms_per_frame_10000"] = median(longMs);
    state.counters["ratio"] = median(ratios);
    state.counters["rounds"] = double(shortMs.size());
    // What the last frame of the long list painted, to show that frames are drawn.
    double pixels = 0;
    for (auto& d : longList.renderer.lastDamage()) pixels += double(d.width) * d.height;
    state.counters["pixels_painted_last_frame"] = pixels;
    pictures.report(state);
}

}  // namespace scrollbench
