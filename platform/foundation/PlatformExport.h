#pragma once
// The platform library is built with hidden visibility: what it exports are the declarations
// of its headers, each of which wraps them in these two. What a .cpp file keeps to itself
// (helpers, inline functions, classes of its own) is bound when the library is linked, so
// the loader never looks it up at a start.
#define VELMORA_PLATFORM_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define VELMORA_PLATFORM_EXPORT_END _Pragma("GCC visibility pop")
