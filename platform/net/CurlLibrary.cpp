#include "net/CurlLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/ProcessExit.h"

namespace CurlLibrary {
namespace {

struct Loader {
    std::mutex mutex;
    std::condition_variable ended;
    bool started = false;
    std::vector<std::function<void()>> whenEnded;
    std::atomic<bool> done{false};
    std::atomic<const Functions*> loaded{nullptr};
    Functions functions;
    std::string failure;
};

// Lives until the process ends: curl may still be called while static objects go away.
Loader& loader() {
    static auto* instance = new Loader();
    return *instance;
}

// Opens the library the build was linked against and finds every function; the text
// says what went wrong, empty when nothing did.
std::string open(Functions& f) {
    void* library = dlopen(VELMORA_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return why ? why : VELMORA_CURL_SONAME " could not be opened";
    }
#define VELMORA_CURL_RESOLVE(name)                                          \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(library, #name));    \
    if (!f.name) return VELMORA_CURL_SONAME " has no function " #name;
    VELMORA_CURL_FUNCTIONS(VELMORA_CURL_RESOLVE)
#undef VELMORA_CURL_RESOLVE
    // The global set-up (TLS back end and all) is the costly part; it happens here too.
    CURLcode code = f.curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) return std::string("its set-up failed: ") + f.curl_easy_strerror(code);
    return {};
}

void load() {
    Loader& l = loader();
    Functions f;
    std::string why = open(f);
    if (!why.empty()) std::fprintf(stderr, "HTTP: the network library could not be loaded: %s\n", why.c_str());
    std::vector<std::function<void()>> toldWhenEnded;
    {
        std::lock_guard lock(l.mutex);
        l.functions = f;
        l.failure = why;
        if (why.empty()) l.loaded.store(&l.functions, std::memory_order_release);
        l.done.store(true, std::memory_order_release);
        toldWhenEnded.swap(l.whenEnded);
    }
    l.ended.notify_all();
    for (auto& tell : toldWhenEnded) tell();
}

// An exit during the load waits for it, so that libraries are not torn down under it.
bool loadEndedBy(ProcessExit::Deadline deadline) {
    Loader& l = loader();
    std::unique_lock lock(l.mutex);
    if (l.ended.wait_until(lock, deadline, [&] { return l.done.load(); })) return true;
    std::fprintf(stderr, "exit: the network library is still loading\n");
    return false;
}

}  // namespace

void startLoading(std::function<void()> whenEnded) {
    Loader& l = loader();
    {
        std::unique_lock lock(l.mutex);
        if (whenEnded) {
            if (l.done.load()) {
                lock.unlock();
                whenEnded();
                return;
            }
            l.whenEnded.push_back(std::move(whenEnded));
        }
        if (l.started) return;
        l.started = true;
    }
    try {
        std::thread(load).detach();
    } catch (const std::system_error&) {
        load();  // no thread to be had: load here, late rather than never
        return;
    }
    ProcessExit::addWorkers(loadEndedBy);
}

bool waitUntilLoaded(double seconds) {
    Loader& l = loader();
    if (l.done.load(std::memory_order_acquire)) return true;
    startLoading();
    auto wait = std::chrono::duration<double>(std::clamp(seconds, 0.0, 3600.0));
    std::unique_lock lock(l.mutex);
    l.ended.wait_for(lock, wait, [&] { return l.done.load(); });
    return l.done.load();
}

const Functions* functions() {
    Loader& l = loader();
    if (!l.done.load(std::memory_order_acquire)) {
        startLoading();
        std::unique_lock lock(l.mutex);
        l.ended.wait(lock, [&] { return l.done.load(); });
    }
    return l.loaded.load(std::memory_order_acquire);
}

std::string failure() {
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    return l.failure;
}

}  // namespace CurlLibrary
