#pragma once
// A bitmap drawn smaller than its pixels (a 600-pixel photo in a 100-point cell) is
// sampled through a wide filter: every screen pixel averages a block of picture pixels,
// some fifty times the work of reading four neighbours. Halving the picture first, each
// half the exact average of 2 x 2 pixels, until what is left is at most a third smaller
// or a half larger, leaves the draw the four-neighbour read. The halves are made the
// first time a draw asks for them and kept with the image; a copy of the image starts
// without them.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <mutex>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

class ReducedLevels {
public:
    ReducedLevels() = default;
    ReducedLevels(const ReducedLevels&) : ReducedLevels() {}
    ReducedLevels& operator=(const ReducedLevels&) { return *this; }

    // The picture to sample for drawing `full` at `shrink` picture pixels per screen
    // pixel: `full` itself below 4/3, else the first halving that shrinks less than
    // that (each of its pixels stands for `factor` x `factor` pixels of `full`).
    // Thread-safe.
    cairo_surface_t* levelFor(cairo_surface_t* full, double shrink, int& factor);

    // Up to this shrink the draw's filter reads four neighbours; beyond it, blocks.
    static constexpr double kMildShrinkLimit = 4.0 / 3;

    // `pixels` with its width, its height or both halved, in its own format, each new pixel
    // the exact average of those it covers: a bilinear read at their midpoints. The
    // caller's reference.
    static cairo_surface_t* halved(cairo_surface_t* pixels, bool halveWidth, bool halveHeight);

private:
    std::mutex mutex_;
    std::shared_ptr<cairo_surface_t> source_;  // the picture the halves were made from
    std::vector<std::shared_ptr<cairo_surface_t>> halves_;
};

VELMORA_PLATFORM_EXPORT_END
