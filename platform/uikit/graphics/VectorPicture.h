#pragma once
// An SVG picture, rasterised with librsvg at whatever pixel size it is drawn at and
// cached per size and tint, so icons stay sharp at every screen density. Its size and
// rasters are kept on disk too (VectorPictureCache): a picture seen at an earlier start is
// only parsed when it is drawn at a size not kept.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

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

    // How many rasters librsvg drew so far (a miss in memory and on disk each), for tests.
    int rastersMade() const { return rastersMade_; }
    // How often this process parsed or drew a picture with librsvg, for tests.
    static int librsvgUses();

private:
    VectorPicture(Bytes svg, std::string key, RsvgHandle* handle, CGSize size);
    // The parsed picture, parsed on first need; nullptr when librsvg refuses it.
    RsvgHandle* handle();
    cairo_surface_t* draw(int width, int height, Tint tint, bool& whole);

    struct Raster {
        int width, height;
        Tint tint;
        std::shared_ptr<cairo_surface_t> surface;
    };
    Bytes svg_;        // kept until parsed
    std::string key_;  // the disk cache's name for these bytes
    RsvgHandle* handle_;
    CGSize size_;
    std::list<Raster> rasters_;  // most recently used first
    int rastersMade_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
