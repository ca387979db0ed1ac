#pragma once
// The frosted look of a translucent bar: what was drawn under a layer, blurred in place.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <memory>

#include "uikit/CGGeometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// One frosted layer's blur. Keeps its last result with the pixels it came from: a bar
// drawn again over the same pixels (its own content changed, or the frame was repainted
// for a layer elsewhere) copies the kept result instead of blurring again.
class BackdropBlur {
public:
    BackdropBlur() = default;
    ~BackdropBlur();
    BackdropBlur(const BackdropBlur&) = delete;
    BackdropBlur& operator=(const BackdropBlur&) = delete;

    // Blurs the frame's pixels under the rectangle (0, 0, size) of the context's user space
    // by about `radius` points (a Gaussian of a third of it, down to one pixel). Only pixels
    // under the rectangle are read and written, so the result depends on nothing drawn
    // outside it; the context's clip applies. Frames that are not image surfaces are left
    // as they are (kSkipped).
    enum class Outcome { kSkipped, kBlurred, kReused };
    Outcome draw(cairo_t* cr, CGSize size, double radius);

private:
    // What the kept result was made from: the pixels' size, the deviation in pixels, and
    // the pixels themselves (width_ x height_).
    int width_ = 0, height_ = 0;
    double sigma_ = 0;
    std::unique_ptr<std::uint32_t[]> input_;
    // The result, width_ x height_, as drawn back over the frame; kept_ once it stands for input_.
    std::unique_ptr<unsigned char[]> resultPixels_;
    cairo_surface_t* result_ = nullptr;
    bool kept_ = false;
};

VELMORA_PLATFORM_EXPORT_END
