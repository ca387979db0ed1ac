/*
 * Reads back one pixel of a drawn image at a point given in points, going through the image's
 * scale, and compares colours channel by channel within a tolerance, so render tests can check
 * screenshots and offscreen drawings.
 */
#pragma once
// Reading back what was drawn: the colour at a point of an image, in points.

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>

#include "uikit/graphics/UIImage.h"

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool near(Rgb o, int tolerance = 3) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
    }
    friend std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }
};

inline constexpr Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

// Composited over white, as a screen shows it.
inline Rgb colorAt(const std::shared_ptr<UIImage>& image, double x, double y) {
    if (!image) return {-1, -1, -1};
    // Points become pixels by truncation: at scale 2 the point (99.5, 99.5) reads pixel (199,
    // 199).
    int px = int(x * image->scale()), py = int(y * image->scale());
    if (px < 0 || py < 0 || px >= image->pixelWidth() || py >= image->pixelHeight()) return {-1, -1, -1};
    // Flushing makes pending cairo drawing reach the memory read directly below.
    cairo_surface_flush(image->surface());
    auto* row = cairo_image_surface_get_data(image->surface()) + py * cairo_image_surface_get_stride(image->surface());
    std::uint32_t p = reinterpret_cast<std::uint32_t*>(row)[px];
    int a = p >> 24;
    // The top byte of a cairo ARGB32 pixel is alpha and the colour is premultiplied, so adding 255
    // − a composites over white: red at a = 128, r = 128 reads as (255, 127, 127).
    auto over = [a](int c) { return c + (255 - a); };
    return {over((p >> 16) & 0xff), over((p >> 8) & 0xff), over(p & 0xff)};
}
