#pragma once
// Reading single pixels of an image, for tests that check what is drawn.

#include <cairo.h>

#include <cstdint>

#include "uikit/graphics/UIImage.h"

struct RGBA {
    int r, g, b, a;
    bool operator==(const RGBA&) const = default;
};

// Unpremultiplied channels of the pixel at (x, y) in pixels.
inline RGBA pixel(const UIImage& image, int x, int y) {
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    std::uint32_t p = reinterpret_cast<std::uint32_t*>(row)[x];
    int a = int(p >> 24), r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
    if (a > 0 && a < 255) r = r * 255 / a, g = g * 255 / a, b = b * 255 / a;
    return {r, g, b, a};
}
