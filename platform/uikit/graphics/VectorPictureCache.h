#pragma once
// SVG pictures' sizes and rasters kept on disk between starts (Caches/com.velmora.
// vectorpictures), so the icons of a start are read back as pixels instead of being parsed
// and drawn by librsvg again. A picture is named by the MD5 of its bytes, a raster by that,
// its size in pixels and its tint, so a changed file or another size misses. A file that
// does not read back whole (short, another format, a wrong checksum, a folder) is removed
// and made again; failing to write only costs the next start the drawing.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VectorPictureCache {

// The name of a picture with these bytes.
std::string keyOf(const Bytes& svg);

// The picture's own size in points, as stored for it.
std::optional<CGSize> size(const std::string& key);
void storeSize(const std::string& key, CGSize size);

// A new ARGB32 surface of width x height pixels (the caller's reference), or nullptr.
cairo_surface_t* raster(const std::string& key, int width, int height, std::uint32_t tint);
void storeRaster(const std::string& key, cairo_surface_t* surface, std::uint32_t tint);

// Stores are written on a queue of their own; this waits until every one asked for so far
// is on disk (the process's exit waits too).
void finishWrites();

// The folder under the sandbox's caches that holds the files.
std::string folder();

}  // namespace VectorPictureCache

VELMORA_PLATFORM_EXPORT_END
