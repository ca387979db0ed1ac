/*
 * Opens librsvg on the first request and keeps, for the rest of the process, either the four entry
 * points it resolved or the reason the open failed. functions() hands out the table only when no
 * failure was recorded.
 */
#include "uikit/graphics/RsvgLibrary.h"

#include <cstdio>

#include "foundation/LazyLibrary.h"

namespace RsvgLibrary {
namespace {

struct Loaded {
    Functions functions;
    std::string failure;
};

// Kept until the process ends: pictures may be released while static objects go away.
const Loaded& loaded() {
    // A function-local static, so the open runs once even when first calls race. The code takes an
    // empty failure string as success.
    static const Loaded* instance = [] {
        auto* l = new Loaded();
        Functions& f = l->functions;
        l->failure = LazyLibrary::open(VELMORA_RSVG_SONAME, {VELMORA_LAZY_FUNCTION(f, rsvg_handle_new_from_data),
                                                             VELMORA_LAZY_FUNCTION(f, rsvg_handle_get_intrinsic_size_in_pixels),
                                                             VELMORA_LAZY_FUNCTION(f, rsvg_handle_get_intrinsic_dimensions),
                                                             VELMORA_LAZY_FUNCTION(f, rsvg_handle_render_document)});
        if (!l->failure.empty())
            std::fprintf(stderr, "UIImage: the SVG library could not be loaded: %s\n", l->failure.c_str());
        return l;
    }();
    return *instance;
}

}  // namespace

const Functions* functions() {
    const Loaded& l = loaded();
    return l.failure.empty() ? &l.functions : nullptr;
}

std::string failure() { return loaded().failure; }

}  // namespace RsvgLibrary
