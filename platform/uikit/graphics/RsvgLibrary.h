#pragma once
// librsvg, opened with dlopen when a picture is first parsed instead of by the dynamic
// loader at process start: with the XML, pixbuf and compression libraries under it, it
// would be mapped and relocated before main() on every start, while a start whose
// pictures are all kept as pixels (VectorPictureCache) never calls it.

#include <librsvg/rsvg.h>

#include <string>

// Every librsvg function this process calls.
#define VELMORA_RSVG_FUNCTIONS(X)                                                                         \
    X(rsvg_handle_new_from_data) X(rsvg_handle_get_intrinsic_size_in_pixels)                              \
    X(rsvg_handle_get_intrinsic_dimensions) X(rsvg_handle_render_document)

namespace RsvgLibrary {

struct Functions {
#define VELMORA_RSVG_POINTER(name) decltype(&::name) name = nullptr;
    VELMORA_RSVG_FUNCTIONS(VELMORA_RSVG_POINTER)
#undef VELMORA_RSVG_POINTER
};

// The functions, the library loaded on the first call; null when it could not be loaded
// (said once on stderr, with failure() keeping why).
const Functions* functions();
std::string failure();

}  // namespace RsvgLibrary
