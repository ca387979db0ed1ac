#pragma once
// An SVG picture, rasterised with librsvg at whatever pixel size it is drawn at and
// cached per size and tint, so icons stay sharp at every screen density.

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _RsvgHandle RsvgHandle;

class VectorPicture {
public:
    // nullptr when the bytes are no SVG librsvg can read (logged under the label).
    static std::shared_ptr<VectorPicture> fromData(const Bytes& data, const std::string& label);
    static bool looksLikeSVG(const Bytes& data);

    ~VectorPicture();
    VectorPicture(const VectorPicture&) = delete;
    VectorPicture& operator=(const VectorPicture&) = delete;

    // Its own size in points: the width and height the file gives.
    CGSize size() const { return size_; }

    // RGBA, 0 for none: every painted pixel takes this colour, keeping its coverage.
    using Tint = std::uint32_t;
    static Tint tintOf(CGFloat r, CGFloat g, CGFloat b, CGFloat a);

    // The picture filling width x height pixels; the surface belongs to the cache (kept
    // while it holds it); nullptr for an empty or huge size.
    cairo_surface_t* raster(int width, int height, Tint tint);

    // How many rasters were made so far (a cache miss each), for tests.
    int rastersMade() const { return rastersMade_; }

private:
    explicit VectorPicture(RsvgHandle* handle, CGSize size);

    struct Raster {
        int width, height;
        Tint tint;
        std::shared_ptr<cairo_surface_t> surface;
    };
    RsvgHandle* handle_;
    CGSize size_;
    std::list<Raster> rasters_;  // most recently used first
    int rastersMade_ = 0;
};
