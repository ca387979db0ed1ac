/*
 * Makes and keeps the halved copies of one picture. levelFor takes a reference to the surface it
 * is asked about and drops the halves of any earlier surface. It builds each level on demand from
 * the level above with halved(), and later calls reuse the levels under the mutex.
 */
#include "uikit/graphics/ReducedLevels.h"

#include <cairo.h>

#include <cmath>

// Sampling bilinearly at exactly half size reads each screen pixel between two (or four)
// picture pixels with equal weights: their average, at the cost of a plain scaled copy.
cairo_surface_t* ReducedLevels::halved(cairo_surface_t* pixels, bool halveWidth, bool halveHeight) {
    int width = cairo_image_surface_get_width(pixels), height = cairo_image_surface_get_height(pixels);
    cairo_surface_t* half = cairo_image_surface_create(cairo_image_surface_get_format(pixels),
                                                       halveWidth ? (width + 1) / 2 : width,
                                                       halveHeight ? (height + 1) / 2 : height);
    cairo_t* cr = cairo_create(half);
    // A new pixel's centre x + 0.5 maps to picture x 2x + 1, midway between pixels 2x and 2x + 1.
    // A width of 5 gives 3, and the last pixel averages pixel 4 with its padded copy.
    cairo_scale(cr, halveWidth ? 0.5 : 1, halveHeight ? 0.5 : 1);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(half);
    return half;
}

cairo_surface_t* ReducedLevels::levelFor(cairo_surface_t* full, double shrink, int& factor) {
    factor = 1;
    if (!full || !std::isfinite(shrink) || shrink < kMildShrinkLimit) return full;
    std::lock_guard<std::mutex> lock(mutex_);
    if (source_.get() != full) {
        halves_.clear();
        source_.reset(cairo_surface_reference(full), cairo_surface_destroy);
    }
    cairo_surface_t* level = full;
    // For shrink 3, the first pass halves to factor 2 because 3 >= 4/3, the second to factor 4
    // because 3 >= 8/3, and the loop stops because 3 < 16/3. halves_[i] is `full` halved i + 1
    // times.
    for (std::size_t i = 0; shrink >= kMildShrinkLimit * factor; ++i) {
        if (cairo_image_surface_get_width(level) < 2 || cairo_image_surface_get_height(level) < 2) break;
        if (i == halves_.size()) {
            cairo_surface_t* half = halved(level, true, true);
            if (cairo_surface_status(half) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(half);
                break;
            }
            halves_.emplace_back(half, cairo_surface_destroy);
        }
        level = halves_[i].get();
        factor *= 2;
    }
    return level;
}
