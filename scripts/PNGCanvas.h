#pragma once
// What the picture-drawing scripts share: a drawing into a @2x PNG file.

#include <cairo.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr double kScale = 2;  // the screen is scale 2: files are @2x

using Drawing = std::function<void(cairo_t*)>;

bool writePNG(const std::string& path, double width, double height, const Drawing& draw) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width * kScale), int(height * kScale));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    draw(cr);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace
