#pragma once
// What the scroll benchmarks share: time per frame, and the figure comparing a long list
// with a short one. A Screen is any fixture built from an item count with a frame() step.

#include <benchmark/benchmark.h>

#include <chrono>

namespace scrollbench {

template <class Screen>
double perFrame(Screen& screen, int frames) {
    for (int i = 0; i < 20; ++i) screen.frame();  // warm the reuse pool
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) screen.frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

// Per-frame time with 10,000 items over that with 100 (1.0 is ideal), and each per-frame
// time in milliseconds.
template <class Screen>
void reportScrollRatio(benchmark::State& state, int frames) {
    Screen shortList(100), longList(10000);
    double shortMs = 0, longMs = 0;
    for (auto _ : state) {
        shortMs = perFrame(shortList, frames);
        longMs = perFrame(longList, frames);
    }
    state.counters["ms_per_frame_100"] = shortMs;
    state.counters["ms_per_frame_10000"] = longMs;
    state.counters["ratio"] = shortMs > 0 ? longMs / shortMs : 0;
}

}  // namespace scrollbench
