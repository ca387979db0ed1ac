#pragma once
// librsvg, opened when a picture is first parsed (LazyLibrary) instead of by the dynamic
// loader at process start: with the XML, pixbuf and compression libraries under it, it
// would be mapped and relocated before main() on every start, while a start whose
// pictures are all kept as pixels (VectorPictureCache) never calls it.

#include <librsvg/rsvg.h>

#include <string>

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

namespace RsvgLibrary {

// Every librsvg function this process calls.
struct Functions {
    decltype(&::rsvg_handle_new_from_data) rsvg_handle_new_from_data = nullptr;
    decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) rsvg_handle_get_intrinsic_size_in_pixels = nullptr;
    decltype(&::rsvg_handle_get_intrinsic_dimensions) rsvg_handle_get_intrinsic_dimensions = nullptr;
    decltype(&::rsvg_handle_render_document) rsvg_handle_render_document = nullptr;
};

// The functions, the library loaded on the first call; null when it could not be loaded
// (said once on stderr, with failure() keeping why).
const Functions* functions();
std::string failure();

}  // namespace RsvgLibrary

VELMORA_PLATFORM_EXPORT_END
