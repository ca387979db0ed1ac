#pragma once
// PNG and JPEG to and from Cairo image surfaces (premultiplied ARGB32).

#include <string>

#include "foundation/Value.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ImageCodec {
// A new surface (the caller owns it), or nullptr when the bytes are no PNG or JPEG or
// their header names more pixels than a picture may have (ImageHeader.h). With `why`
// the reason goes there for the caller's own log line; without it a refused picture of
// too many pixels is logged here.
cairo_surface_t* decode(const Bytes& data, std::string* why = nullptr);
// Fast: less compression for much less time, for pictures written to be looked at here
// (a first screen), not to be sent anywhere.
Bytes encodePNG(cairo_surface_t* surface, bool fast = false);
Bytes encodeJPEG(cairo_surface_t* surface, int quality);  // quality 1...100
}  // namespace ImageCodec
