// Draws the base boards' pictures (the back item's arrow, the section header's ornament,
// the progress overlay's success and error marks) into PRJ_Velmora/Resources. Run it
// again only to change them:
//   g++ -std=c++20 scripts/draw-base-images.cpp $(pkg-config --cflags --libs cairo) -o /tmp/draw-base-images
//   /tmp/draw-base-images PRJ_Velmora/Resources

#include "PNGCanvas.h"

#include <cairo.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {


// Round-capped strokes through the points, in grey g (0 black, 1 white).
Drawing polyline(std::initializer_list<std::initializer_list<double>> points, double width, double g) {
    return [points, width, g](cairo_t* cr) {
        bool first = true;
        for (auto p : points) {
            const double* xy = p.begin();
            if (first) cairo_move_to(cr, xy[0], xy[1]);
            else cairo_line_to(cr, xy[0], xy[1]);
            first = false;
        }
        cairo_set_source_rgb(cr, g, g, g);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    bool ok = true;
    // The overlay tints these marks, so they are drawn in black.
    ok &= writePNG(out + "/ProgressHUD.bundle/success@2x.png", 28, 28, polyline({{5, 14.5}, {11.5, 21}, {23, 7.5}}, 2.5, 0));
    ok &= writePNG(out + "/ProgressHUD.bundle/error@2x.png", 28, 28, [](cairo_t* cr) {
        polyline({{7, 7}, {21, 21}}, 2.5, 0)(cr);
        polyline({{21, 7}, {7, 21}}, 2.5, 0)(cr);
    });
    ok &= writePNG(out + "/返回@2x.png", 12, 21, polyline({{10, 2}, {2, 10.5}, {10, 19}}, 2, 0.4));
    ok &= writePNG(out + "/lineImage@2x.png", 7.5, 7.5, [](cairo_t* cr) {
        cairo_move_to(cr, 3.75, 0.25);
        cairo_line_to(cr, 7.25, 3.75);
        cairo_line_to(cr, 3.75, 7.25);
        cairo_line_to(cr, 0.25, 3.75);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 220 / 255.0, 220 / 255.0, 220 / 255.0);
        cairo_fill(cr);
    });
    return ok ? 0 : 1;
}
