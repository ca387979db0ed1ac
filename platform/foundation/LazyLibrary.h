#pragma once
// A library opened with dlopen when it is first needed instead of by the dynamic loader at
// every start: a start that never needs it (a camera, the desktop's keyring, SVG parsing)
// then neither maps nor relocates it.

#include <initializer_list>
#include <string>
#include <utility>

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

namespace LazyLibrary {

// Opens the library by its soname and fills each named function's pointer; answers what
// went wrong, empty when nothing did. The library stays open for the process.
std::string open(const char* soname, std::initializer_list<std::pair<const char*, void**>> functions);

}  // namespace LazyLibrary

// Lists a function for LazyLibrary::open by its name and the pointer it fills.
#define VELMORA_LAZY_FUNCTION(functions, name) {#name, reinterpret_cast<void**>(&(functions).name)}

VELMORA_PLATFORM_EXPORT_END
