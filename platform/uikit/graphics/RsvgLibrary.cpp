#include "uikit/graphics/RsvgLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace RsvgLibrary {
namespace {

struct Loaded {
    Functions functions;
    std::string failure;
    bool ok = false;
};

// The library's functions, or why they could not be had.
std::string openRsvg(Functions& f) {
    void* library = dlopen(VELMORA_RSVG_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return why ? why : VELMORA_RSVG_SONAME " could not be opened";
    }
#define VELMORA_RSVG_RESOLVE(name)                                          \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(library, #name));    \
    if (!f.name) return VELMORA_RSVG_SONAME " has no function " #name;
    VELMORA_RSVG_FUNCTIONS(VELMORA_RSVG_RESOLVE)
#undef VELMORA_RSVG_RESOLVE
    return {};
}

// Kept until the process ends: pictures may be released while static objects go away.
const Loaded& loaded() {
    static const Loaded* instance = [] {
        auto* l = new Loaded();
        l->failure = openRsvg(l->functions);
        l->ok = l->failure.empty();
        if (!l->ok) std::fprintf(stderr, "UIImage: the SVG library could not be loaded: %s\n", l->failure.c_str());
        return l;
    }();
    return *instance;
}

}  // namespace

const Functions* functions() {
    const Loaded& l = loaded();
    return l.ok ? &l.functions : nullptr;
}

std::string failure() { return loaded().failure; }

}  // namespace RsvgLibrary
