// The curl functions by their own names, forwarding to the library CurlLibrary loads, so
// that code calls curl as usual without linking it. Each library that calls curl builds
// this file in; the names stay hidden inside it: exported, they would stand in for
// libcurl's own when libcurl calls its functions, or when a program links libcurl too.
//
// A call waits for the load if it is still running. After a failed load every call
// answers as curl does when it cannot work: an error code, a null handle, nothing done.

#include <cstdarg>

#include "net/CurlLibrary.h"

// The variadic functions keep curl's own prototypes, whose last named parameter is an enum;
// clang warns that va_start after one is undefined, but curl's enums are int-sized and
// passed as themselves.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace {

using Functions = CurlLibrary::Functions;

template <auto Function, typename Result, typename... Args>
Result forward(Result failed, Args... args) {
    const Functions* f = CurlLibrary::functions();
    return f ? (f->*Function)(args...) : failed;
}

template <auto Function, typename... Args>
void forwardVoid(Args... args) {
    if (const Functions* f = CurlLibrary::functions()) (f->*Function)(args...);
}

// How a variadic option's value is passed, which curl's option numbering tells.
using AnyFunction = void (*)();

}  // namespace

#pragma GCC visibility push(hidden)

CURLcode curl_global_init(long flags) { return forward<&Functions::curl_global_init>(CURLE_FAILED_INIT, flags); }

CURL* curl_easy_init() { return forward<&Functions::curl_easy_init>(static_cast<CURL*>(nullptr)); }

void curl_easy_cleanup(CURL* curl) { forwardVoid<&Functions::curl_easy_cleanup>(curl); }

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    const Functions* f = CurlLibrary::functions();
    if (!f) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        code = f->curl_easy_setopt(curl, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        code = f->curl_easy_setopt(curl, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        code = f->curl_easy_setopt(curl, option, va_arg(args, AnyFunction));
    } else if (option < CURLOPTTYPE_BLOB) {
        code = f->curl_easy_setopt(curl, option, va_arg(args, curl_off_t));
    } else {
        code = f->curl_easy_setopt(curl, option, va_arg(args, void*));  // a struct curl_blob*
    }
    va_end(args);
    return code;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    const Functions* f = CurlLibrary::functions();
    if (!f) return CURLE_FAILED_INIT;
    // Every kind of information is written through a pointer the caller passes.
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return f->curl_easy_getinfo(curl, info, out);
}

const char* curl_easy_strerror(CURLcode code) {
    return forward<&Functions::curl_easy_strerror>("the network library is not loaded", code);
}

char* curl_easy_escape(CURL* handle, const char* string, int length) {
    return forward<&Functions::curl_easy_escape>(static_cast<char*>(nullptr), handle, string, length);
}

char* curl_easy_unescape(CURL* handle, const char* string, int length, int* outlength) {
    return forward<&Functions::curl_easy_unescape>(static_cast<char*>(nullptr), handle, string, length, outlength);
}

void curl_free(void* p) { forwardVoid<&Functions::curl_free>(p); }

curl_mime* curl_mime_init(CURL* easy) {
    return forward<&Functions::curl_mime_init>(static_cast<curl_mime*>(nullptr), easy);
}

curl_mimepart* curl_mime_addpart(curl_mime* mime) {
    return forward<&Functions::curl_mime_addpart>(static_cast<curl_mimepart*>(nullptr), mime);
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name) {
    return forward<&Functions::curl_mime_name>(CURLE_FAILED_INIT, part, name);
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t datasize) {
    return forward<&Functions::curl_mime_data>(CURLE_FAILED_INIT, part, data, datasize);
}

CURLcode curl_mime_filename(curl_mimepart* part, const char* filename) {
    return forward<&Functions::curl_mime_filename>(CURLE_FAILED_INIT, part, filename);
}

CURLcode curl_mime_type(curl_mimepart* part, const char* mimetype) {
    return forward<&Functions::curl_mime_type>(CURLE_FAILED_INIT, part, mimetype);
}

void curl_mime_free(curl_mime* mime) { forwardVoid<&Functions::curl_mime_free>(mime); }

CURLM* curl_multi_init() { return forward<&Functions::curl_multi_init>(static_cast<CURLM*>(nullptr)); }

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
    return forward<&Functions::curl_multi_add_handle>(CURLM_BAD_HANDLE, multi, easy);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
    return forward<&Functions::curl_multi_remove_handle>(CURLM_BAD_HANDLE, multi, easy);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return forward<&Functions::curl_multi_perform>(CURLM_BAD_HANDLE, multi, running);
}

CURLMcode curl_multi_fdset(CURLM* multi, fd_set* read_fd_set, fd_set* write_fd_set, fd_set* exc_fd_set, int* max_fd) {
    return forward<&Functions::curl_multi_fdset>(CURLM_BAD_HANDLE, multi, read_fd_set, write_fd_set, exc_fd_set, max_fd);
}

CURLMcode curl_multi_timeout(CURLM* multi, long* milliseconds) {
    return forward<&Functions::curl_multi_timeout>(CURLM_BAD_HANDLE, multi, milliseconds);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* msgs_in_queue) {
    return forward<&Functions::curl_multi_info_read>(static_cast<CURLMsg*>(nullptr), multi, msgs_in_queue);
}

const char* curl_multi_strerror(CURLMcode code) {
    return forward<&Functions::curl_multi_strerror>("the network library is not loaded", code);
}

CURLSH* curl_share_init() { return forward<&Functions::curl_share_init>(static_cast<CURLSH*>(nullptr)); }

CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
    const Functions* f = CurlLibrary::functions();
    if (!f) return CURLSHE_NOT_BUILT_IN;
    va_list args;
    va_start(args, option);
    CURLSHcode code;
    switch (option) {
        case CURLSHOPT_SHARE:
        case CURLSHOPT_UNSHARE:
            code = f->curl_share_setopt(share, option, va_arg(args, int));  // a curl_lock_data
            break;
        case CURLSHOPT_LOCKFUNC:
        case CURLSHOPT_UNLOCKFUNC:
            code = f->curl_share_setopt(share, option, va_arg(args, AnyFunction));
            break;
        default:
            code = f->curl_share_setopt(share, option, va_arg(args, void*));
            break;
    }
    va_end(args);
    return code;
}

CURLSHcode curl_share_cleanup(CURLSH* share) {
    return forward<&Functions::curl_share_cleanup>(CURLSHE_INVALID, share);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* data) {
    return forward<&Functions::curl_slist_append>(static_cast<curl_slist*>(nullptr), list, data);
}

void curl_slist_free_all(struct curl_slist* list) { forwardVoid<&Functions::curl_slist_free_all>(list); }

CURLU* curl_url() { return forward<&Functions::curl_url>(static_cast<CURLU*>(nullptr)); }

void curl_url_cleanup(CURLU* handle) { forwardVoid<&Functions::curl_url_cleanup>(handle); }

CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags) {
    return forward<&Functions::curl_url_set>(CURLUE_OUT_OF_MEMORY, handle, what, part, flags);
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags) {
    return forward<&Functions::curl_url_get>(CURLUE_OUT_OF_MEMORY, handle, what, part, flags);
}

#pragma GCC visibility pop
