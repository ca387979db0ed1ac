#pragma once
// PNG and JPEG to and from Cairo image surfaces (premultiplied ARGB32).

#include <string>

#include "foundation/Value.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ImageCodec {
// A new surface (the caller owns it), or nullptr when the bytes are no PNG or JPEG.
cairo_surface_t* decode(const Bytes& data);
Bytes encodePNG(cairo_surface_t* surface);
Bytes encodeJPEG(cairo_surface_t* surface, int quality);  // quality 1...100
}  // namespace ImageCodec
