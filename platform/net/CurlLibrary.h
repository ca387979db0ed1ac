#pragma once
// libcurl, opened with dlopen on a thread of its own instead of by the dynamic loader at
// process start: the library and the twenty-odd libraries under it (TLS, Kerberos, LDAP,
// ...) would otherwise be mapped and relocated before main(), on the start-up's critical
// path. The first use starts the load; a caller that needs curl waits for it, and a load
// that fails is said once on stderr and leaves every curl call failing cleanly.
//
// Code calls curl by its usual names: CurlEntryPoints.cpp defines them, hidden inside each
// library that uses curl, and forwards to the functions found here.

#include <functional>
#include <string>

// Outside the exported part: CurlEntryPoints.cpp defines these functions hidden.
#include <curl/curl.h>

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

// Every curl function this process calls.
#define VELMORA_CURL_FUNCTIONS(X)                                                                               \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_setopt) X(curl_easy_getinfo)         \
    X(curl_easy_strerror) X(curl_easy_escape) X(curl_easy_unescape) X(curl_free) X(curl_mime_init)               \
    X(curl_mime_addpart) X(curl_mime_name) X(curl_mime_data) X(curl_mime_filename) X(curl_mime_type)              \
    X(curl_mime_free) X(curl_multi_init) X(curl_multi_add_handle) X(curl_multi_remove_handle)                    \
    X(curl_multi_perform) X(curl_multi_fdset) X(curl_multi_timeout) X(curl_multi_info_read) \
    X(curl_multi_strerror) X(curl_share_init) X(curl_share_setopt) X(curl_share_cleanup) X(curl_slist_append)   \
    X(curl_slist_free_all) X(curl_url) X(curl_url_cleanup) X(curl_url_set) X(curl_url_get)

namespace CurlLibrary {

struct Functions {
#define VELMORA_CURL_POINTER(name) decltype(&::name) name = nullptr;
    VELMORA_CURL_FUNCTIONS(VELMORA_CURL_POINTER)
#undef VELMORA_CURL_POINTER
};

// Starts the load on a background thread unless it has started; returns at once. A given
// `whenEnded` runs once the load has ended, well or not: on the loading thread, or here
// when it already has.
void startLoading(std::function<void()> whenEnded = {});
// Whether the load has ended, well or not, waiting at most the given seconds for it.
// Starts the load when nobody has.
bool waitUntilLoaded(double seconds);
// The functions, once loaded (waiting for the load as long as it takes), or null when
// the library could not be loaded.
const Functions* functions();
// Why the load failed (the loader's message), empty while it has not.
std::string failure();

}  // namespace CurlLibrary

VELMORA_PLATFORM_EXPORT_END
