/*
 * Loads a shared library at run time with dlopen and resolves each listed symbol into the pointer
 * its caller gave, returning an error text or empty on success.
 */
#include "foundation/LazyLibrary.h"

#include <dlfcn.h>

namespace LazyLibrary {

std::string open(const char* soname, std::initializer_list<std::pair<const char*, void**>> functions) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return why ? why : std::string(soname) + " could not be opened";
    }
    for (auto& [name, pointer] : functions) {
        *pointer = dlsym(library, name);
        // Stops at the first missing symbol: pointers earlier in the list are already filled, and
        // later ones are left as they were.
        if (!*pointer) return std::string(soname) + " has no function " + name;
    }
    return {};
}

}  // namespace LazyLibrary
