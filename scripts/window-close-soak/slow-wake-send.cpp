// Preloaded into the app by scripts/window-close-soak.sh with wake-often.cpp: SDL wakes a
// waiting window by sending it an X event, from the thread that pushed an event. Here such a
// send from any thread but the main one first pauses VELMORA_SOAK_SEND_PAUSE_MICROSECONDS
// (default 5000), as a thread cut off half-way by the scheduler would, so that a close of the
// window falls inside a wake-up under way far more often than by chance.
// SDL 2.26 holds its wake-up lock through the send, and the main thread takes that lock to
// queue the close, so with it the close waits for a send under way in any case: the pause
// matters where SDL does not hold that lock so long.

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

std::chrono::microseconds sendPause() {
    const char* text = std::getenv("VELMORA_SOAK_SEND_PAUSE_MICROSECONDS");
    long value = text && *text ? std::strtol(text, nullptr, 10) : 5000;
    return std::chrono::microseconds(value > 0 ? value : 0);
}

bool onMainThread() { return syscall(SYS_gettid) == getpid(); }

}  // namespace

extern "C" Status XSendEvent(Display* display, Window window, Bool propagate, long mask, XEvent* event) {
    using Send = Status (*)(Display*, Window, Bool, long, XEvent*);
    static const Send send = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "XSendEvent"));
    static const std::chrono::microseconds pause = sendPause();
    if (pause.count() > 0 && !onMainThread()) std::this_thread::sleep_for(pause);
    return send(display, window, propagate, mask, event);
}
