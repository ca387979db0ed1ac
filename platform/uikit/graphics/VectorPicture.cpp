/*
 * Holds one SVG picture and turns it into cairo rasters on demand. fromData either parses the
 * bytes with librsvg at once or, when the disk cache already knows the picture's size, keeps the
 * bytes and parses them only when handle() is first needed. raster() looks for a size and tint
 * first in this picture's list of recent rasters, then in VectorPictureCache, and only then draws
 * with librsvg; only complete drawings are stored on disk. A process-wide counter records every
 * librsvg parse and draw.
 */
#include "uikit/graphics/VectorPicture.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "uikit/graphics/RsvgLibrary.h"
#include "uikit/graphics/VectorPictureCache.h"

namespace {

// A handful of sizes per picture: the sizes it is shown at on one screen, with room for
// a size animation without the cache growing for ever.
constexpr std::size_t kMaxRasters = 8;
// Rasters wider or taller than this are refused. The disk cache keeps sides only up to 4096, so a
// raster between the two limits is drawn and kept in memory but never stored.
constexpr int kMaxSide = 8192;

// Uses librsvg's size in pixels first. When that call fails or gives a zero side, the view box's
// size is used instead. With no usable view box either, the result is {0, 0}.
CGSize intrinsicSize(const RsvgLibrary::Functions& rsvg, RsvgHandle* handle) {
    gdouble width = 0, height = 0;
    if (rsvg.rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 && height > 0)
        return {width, height};
    // No usable width and height: the view box gives the size.
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength w, h;
    RsvgRectangle viewBox;
    rsvg.rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) return {viewBox.width, viewBox.height};
    return {0, 0};
}

// Counts, across all pictures, each parse attempt that reached librsvg and each draw;
// librsvgUses() reads it.
std::atomic<int> vectorPictureLibrsvgUses{0};

RsvgHandle* parseVectorPicture(const Bytes& data, const std::string& label) {
    const RsvgLibrary::Functions* rsvg = RsvgLibrary::functions();
    if (!rsvg) {
        std::fprintf(stderr, "UIImage: %s is not shown: %s\n", label.c_str(), RsvgLibrary::failure().c_str());
        return nullptr;
    }
    // Counted before parsing, so a parse that fails still counts as a use.
    ++vectorPictureLibrsvgUses;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg->rsvg_handle_new_from_data(data.data(), data.size(), &error);
    if (!handle) {
        std::fprintf(stderr, "UIImage: %s is no readable SVG (%s)\n", label.c_str(), error ? error->message : "unknown");
        if (error) g_error_free(error);
    }
    return handle;
}

}  // namespace

VectorPicture::VectorPicture(Bytes svg, std::string key, RsvgHandle* handle, CGSize size)
    : svg_(std::move(svg)), key_(std::move(key)), handle_(handle), size_(size) {}

VectorPicture::~VectorPicture() {
    if (handle_) g_object_unref(handle_);
}

std::shared_ptr<VectorPicture> VectorPicture::fromData(const Bytes& data, const std::string& label) {
    std::string key = VectorPictureCache::keyOf(data);
    // Seen before: its size is known and its parsing waits for a raster not kept.
    if (auto size = VectorPictureCache::size(key))
        return std::shared_ptr<VectorPicture>(new VectorPicture(data, std::move(key), nullptr, *size));
    RsvgHandle* handle = parseVectorPicture(data, label);
    if (!handle) return nullptr;
    CGSize size = intrinsicSize(*RsvgLibrary::functions(), handle);
    // Only a positive size is stored. A picture with no usable size is therefore parsed again at
    // every load and never takes the deferred path above.
    if (size.width > 0 && size.height > 0) VectorPictureCache::storeSize(key, size);
    // The bytes are not kept, because the handle already holds the parsed picture.
    return std::shared_ptr<VectorPicture>(new VectorPicture({}, std::move(key), handle, size));
}

RsvgHandle* VectorPicture::handle() {
    if (!handle_ && !svg_.empty()) {
        handle_ = parseVectorPicture(svg_, "a cached SVG picture");
        // The bytes are dropped whether or not the parse worked. A picture librsvg refused once
        // stays without a handle, and draw() returns nullptr for it from then on.
        Bytes().swap(svg_);
    }
    return handle_;
}

int VectorPicture::librsvgUses() { return vectorPictureLibrsvgUses.load(); }

bool VectorPicture::looksLikeSVG(const Bytes& data) {
    // Only the first 512 bytes are searched; a shorter input is searched whole.
    std::string head(data.begin(), data.begin() + std::min<std::size_t>(data.size(), 512));
    return head.find("<svg") != std::string::npos;
}

VectorPicture::Tint VectorPicture::tintOf(CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    // Each channel is clamped to 0...1, with NaN read as 0, and rounded to a byte. For example, r
    // 1, g 0, b 0, a 0 gives 0xFF000001, because the alpha byte is raised to at least 1.
    auto byte = [](CGFloat v) { return std::uint32_t(std::lround(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0) * 255)); };
    // A clear tint still counts as a tint (0 means none).
    return byte(r) << 24 | byte(g) << 16 | byte(b) << 8 | std::max<std::uint32_t>(1, byte(a));
}

cairo_surface_t* VectorPicture::raster(int width, int height, Tint tint) {
    // Checked before any lookup, so an empty or oversized request neither searches memory nor
    // reaches the disk cache.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it) {
        if (it->width == width && it->height == height && it->tint == tint) {
            // A hit moves to the front, so the back of the list is always the least recently used
            // entry.
            rasters_.splice(rasters_.begin(), rasters_, it);
            return rasters_.front().surface.get();
        }
    }
    // A disk hit is not written back; only a freshly drawn raster is stored.
    cairo_surface_t* surface = VectorPictureCache::raster(key_, width, height, tint);
    if (!surface) {
        bool whole = false;
        surface = draw(width, height, tint, whole);
        if (!surface) return nullptr;
        // A drawing librsvg stopped part way is still shown and kept in memory. It is not written
        // to disk, so the next start draws it again.
        if (whole) VectorPictureCache::storeRaster(key_, surface, tint);
    }
    // The list's shared_ptr takes over the reference handed back by the cache or by draw(). The
    // returned pointer stays usable until this entry is evicted or the picture is destroyed.
    rasters_.push_front({width, height, tint, std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy)});
    // The ninth distinct size or tint evicts the least recently used raster.
    if (rasters_.size() > kMaxRasters) rasters_.pop_back();
    return surface;
}

// A new raster drawn by librsvg (the caller's reference), or nullptr; whole unless
// librsvg stopped part way.
cairo_surface_t* VectorPicture::draw(int width, int height, Tint tint, bool& whole) {
    RsvgHandle* picture = handle();
    if (!picture) return nullptr;
    ++vectorPictureLibrsvgUses;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    // With a tint, the picture is drawn into a group so that its coverage can serve as a mask
    // afterwards.
    if (tint) cairo_push_group(cr);
    GError* error = nullptr;
    // The viewport covers the whole new surface, so the picture is laid out at exactly width x
    // height pixels.
    whole = RsvgLibrary::functions()->rsvg_handle_render_document(picture, cr, &viewport, &error);
    if (!whole) {
        std::fprintf(stderr, "UIImage: an SVG picture did not draw (%s)\n", error ? error->message : "unknown");
        if (error) g_error_free(error);
    }
    if (tint) {
        // The group's alpha becomes the mask for one solid colour. A pixel painted at half
        // coverage ends up as the tint at half the tint's alpha, and the picture's own colours are
        // lost.
        cairo_pattern_t* shape = cairo_pop_group(cr);
        auto channel = [&](int shift) { return ((tint >> shift) & 0xff) / 255.0; };
        cairo_set_source_rgba(cr, channel(24), channel(16), channel(8), channel(0));
        cairo_mask(cr, shape);
        cairo_pattern_destroy(shape);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Counted even when librsvg stopped part way.
    ++rastersMade_;
    return surface;
}
