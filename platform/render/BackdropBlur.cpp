#include "render/BackdropBlur.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Owns what pixman and cairo hand out.
struct Surface {
    cairo_surface_t* s = nullptr;
    ~Surface() {
        if (s) cairo_surface_destroy(s);
    }
};
struct Image {
    pixman_image_t* i = nullptr;
    ~Image() {
        if (i) pixman_image_unref(i);
    }
};

pixman_image_t* wrap(cairo_surface_t* surface) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, cairo_image_surface_get_width(surface),
                                    cairo_image_surface_get_height(surface),
                                    reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                                    cairo_image_surface_get_stride(surface));
}

// pixman's Gaussian sample kernel has a deviation of about 0.7 at scale 1.
constexpr double kPixmanGaussianSigma = 0.7;

}  // namespace

void blurBackdrop(cairo_t* cr, CGSize size, double radius) {
    cairo_surface_t* frame = cairo_get_target(cr);
    if (!(radius > 0) || cairo_surface_get_type(frame) != CAIRO_SURFACE_TYPE_IMAGE) return;
    auto format = cairo_image_surface_get_format(frame);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;

    // The rectangle in the frame's pixels; sides stay straight (bars are never turned).
    double xs[4] = {0, size.width, 0, size.width}, ys[4] = {0, 0, size.height, size.height};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
    if (!std::isfinite(minX + maxX + minY + maxY)) return;
    int x0 = std::clamp(int(std::floor(minX)), 0, fw), y0 = std::clamp(int(std::floor(minY)), 0, fh);
    int x1 = std::clamp(int(std::ceil(maxX)), 0, fw), y1 = std::clamp(int(std::ceil(maxY)), 0, fh);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    double sigma = std::max(1.0, radius * std::hypot(dx, dy) / 3);

    // Blurred at a fraction of the size, where a small kernel does, then drawn back up
    // with bilinear filtering, which the Gaussian leaves nothing sharp for.
    int shrink = std::max(1, int(sigma / 2));
    int sw = std::max(1, (w + shrink - 1) / shrink), sh = std::max(1, (h + shrink - 1) / shrink);
    Surface small{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh)};
    Surface blurred{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh)};
    if (cairo_surface_status(small.s) != CAIRO_STATUS_SUCCESS || cairo_surface_status(blurred.s) != CAIRO_STATUS_SUCCESS)
        return;
    {
        Surface region{cairo_surface_create_for_rectangle(frame, x0, y0, w, h)};
        cairo_t* down = cairo_create(small.s);
        cairo_scale(down, double(sw) / w, double(sh) / h);
        cairo_set_source_surface(down, region.s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(down), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(down), CAIRO_EXTEND_PAD);
        cairo_set_operator(down, CAIRO_OPERATOR_SOURCE);
        cairo_paint(down);
        cairo_destroy(down);
    }
    cairo_surface_flush(small.s);
    cairo_surface_flush(blurred.s);
    {
        Image from{wrap(small.s)}, to{wrap(blurred.s)};
        if (!from.i || !to.i) return;
        double kernelScale = std::max(0.5, sigma / shrink / kPixmanGaussianSigma);
        int count = 0;
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &count, pixman_double_to_fixed(kernelScale), pixman_double_to_fixed(kernelScale), PIXMAN_KERNEL_IMPULSE,
            PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_GAUSSIAN, PIXMAN_KERNEL_GAUSSIAN, 1, 1);
        if (!params) return;
        pixman_image_set_filter(from.i, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
        free(params);
        pixman_image_set_repeat(from.i, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, from.i, nullptr, to.i, 0, 0, 0, 0, 0, 0, sw, sh);
    }
    cairo_surface_mark_dirty(blurred.s);

    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x0, y0);
    cairo_scale(cr, double(w) / sw, double(h) / sh);
    cairo_set_source_surface(cr, blurred.s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
}
