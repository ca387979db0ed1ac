#include "render/BackdropBlur.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "render/BoxBlur.h"

namespace {

// Owns a surface cairo hands out.
struct Surface {
    cairo_surface_t* s = nullptr;
    ~Surface() {
        if (s) cairo_surface_destroy(s);
    }
};

// How many times smaller each side is blurred: the passes then cost a fraction, and the
// Gaussian leaves nothing sharp that drawing back up with bilinear filtering would lose.
int shrinkFactor(double sigma) { return std::clamp(int(sigma / 2), 1, 16); }

// The deviation left for the reduced copy, in its pixels: averaging blocks of the factor
// and drawing back up with bilinear filtering blur by some of it already.
double reducedSigma(double sigma, int factor) {
    double f2 = double(factor) * factor;
    double rest = sigma * sigma - (f2 - 1) / 12 - (f2 - 1) / 6;
    return rest > 0 ? std::sqrt(rest) / factor : 0;
}

}  // namespace

BackdropBlur::~BackdropBlur() {
    if (result_) cairo_surface_destroy(result_);
}

BackdropBlur::Outcome BackdropBlur::draw(cairo_t* cr, CGSize size, double radius) {
    cairo_surface_t* frame = cairo_get_target(cr);
    if (!(radius > 0) || cairo_surface_get_type(frame) != CAIRO_SURFACE_TYPE_IMAGE) return Outcome::kSkipped;
    auto format = cairo_image_surface_get_format(frame);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return Outcome::kSkipped;

    // The rectangle in the frame's pixels; sides stay straight (bars are never turned).
    double xs[4] = {0, size.width, 0, size.width}, ys[4] = {0, 0, size.height, size.height};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
    if (!std::isfinite(minX + maxX + minY + maxY)) return Outcome::kSkipped;
    int x0 = std::clamp(int(std::floor(minX)), 0, fw), y0 = std::clamp(int(std::floor(minY)), 0, fh);
    int x1 = std::clamp(int(std::ceil(maxX)), 0, fw), y1 = std::clamp(int(std::ceil(maxY)), 0, fh);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return Outcome::kSkipped;
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    double sigma = std::max(1.0, radius * std::hypot(dx, dy) / 3);

    cairo_surface_flush(frame);
    const unsigned char* data = cairo_image_surface_get_data(frame);
    int stride = cairo_image_surface_get_stride(frame);
    const unsigned char* under = data + std::size_t(y0) * std::size_t(stride) + std::size_t(x0) * 4;
    std::size_t rowBytes = std::size_t(w) * 4;

    // The same pixels under it as last time: the kept result is the blur of them.
    bool same = kept_ && w == width_ && h == height_ && sigma == sigma_;
    for (int y = 0; same && y < h; ++y)
        same = std::memcmp(under + std::size_t(y) * std::size_t(stride), &input_[std::size_t(y) * std::size_t(w)], rowBytes) == 0;

    if (!same) {
        kept_ = false;
        if (!result_ || w != width_ || h != height_) {
            // Buffers of their own, which cairo would clear first: every pixel is written below.
            if (result_) cairo_surface_destroy(result_);
            result_ = nullptr;
            int resultStride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
            resultPixels_.reset(new (std::nothrow) unsigned char[std::size_t(resultStride) * std::size_t(h)]);
            input_.reset(new (std::nothrow) std::uint32_t[std::size_t(w) * std::size_t(h)]);
            width_ = 0, height_ = 0;
            if (!resultPixels_ || !input_) return Outcome::kSkipped;  // out of memory: left unfrosted
            result_ = cairo_image_surface_create_for_data(resultPixels_.get(), CAIRO_FORMAT_ARGB32, w, h, resultStride);
            width_ = w, height_ = h;
        }
        sigma_ = sigma;
        int factor = shrinkFactor(sigma);
        int sw = (w + factor - 1) / factor, sh = (h + factor - 1) / factor;
        Surface small{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh)};
        if (cairo_surface_status(small.s) != CAIRO_STATUS_SUCCESS || cairo_surface_status(result_) != CAIRO_STATUS_SUCCESS)
            return Outcome::kSkipped;
        unsigned char* reduced = cairo_image_surface_get_data(small.s);
        int reducedStride = cairo_image_surface_get_stride(small.s);
        shrinkByAverage(under, stride, w, h, factor, reduced, reducedStride);
        gaussianByBoxes(reduced, reducedStride, sw, sh, reducedSigma(sigma, factor));
        cairo_surface_mark_dirty(small.s);

        // Back up to full size: each reduced pixel's centre over the middle of its block.
        cairo_t* up = cairo_create(result_);
        cairo_scale(up, factor, factor);
        cairo_set_source_surface(up, small.s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(up), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(up), CAIRO_EXTEND_PAD);
        cairo_set_operator(up, CAIRO_OPERATOR_SOURCE);
        cairo_paint(up);
        cairo_destroy(up);
        cairo_surface_flush(result_);

        for (int y = 0; y < h; ++y)
            std::memcpy(&input_[std::size_t(y) * std::size_t(w)], under + std::size_t(y) * std::size_t(stride), rowBytes);
        kept_ = true;
    }

    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, result_, x0, y0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    return same ? Outcome::kReused : Outcome::kBlurred;
}
