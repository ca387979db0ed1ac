#pragma once
// PNG and JPEG to and from Cairo image surfaces (premultiplied ARGB32).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

#include "foundation/Value.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ImageCodec {
// A new surface (the caller owns it), or nullptr when the bytes are no PNG or JPEG or
// their header names more pixels than a picture may have (ImageHeader.h). With `why`
// the reason goes there for the caller's own log line; without it a refused picture of
// too many pixels is logged here. Given the pixels it will be shown at (fitWidth x
// fitHeight), a JPEG is decoded at the smallest of its eighths that still covers them,
// which costs a fraction of the whole; `reduction`, when given, is set to the picture's
// pixels per decoded pixel (1 whole).
cairo_surface_t* decode(const Bytes& data, std::string* why = nullptr, int fitWidth = 0, int fitHeight = 0,
                        double* reduction = nullptr);
// Fast: less compression for much less time, for pictures written to be looked at here
// (a first screen), not to be sent anywhere.
Bytes encodePNG(cairo_surface_t* surface, bool fast = false);
Bytes encodeJPEG(cairo_surface_t* surface, int quality);  // quality 1...100
}  // namespace ImageCodec

VELMORA_PLATFORM_EXPORT_END
