// Preloaded into the app by scripts/window-close-soak.sh: threads of its own wake the main
// run loop, as network completions and decoded pictures do, so that a close of the window is
// likely to meet a wake-up under way. VELMORA_SOAK_WAKE_THREADS of them (default 1), each
// waking it every VELMORA_SOAK_WAKE_MICROSECONDS (default 5000; 0 for no pause). A wake-up
// reaches the window only while the loop waits on it with nothing queued, so wake-ups much
// closer than the loop's 5 ms slices mostly find it busy and send the window nothing.
// They stop as the process begins to end, like the platform's workers.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/ProcessExit.h"
#include "foundation/RunLoop.h"

namespace {

struct Waking {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
};

long setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    long value = std::strtol(text, nullptr, 10);
    return value >= 0 ? value : fallback;
}

[[gnu::constructor]] void startWaking() {
    auto waking = std::make_shared<Waking>();
    long count = std::max(setting("VELMORA_SOAK_WAKE_THREADS", 1), 1L);
    std::chrono::microseconds every(setting("VELMORA_SOAK_WAKE_MICROSECONDS", 5000));
    for (long i = 0; i < count; ++i)
        waking->threads.emplace_back([waking = waking.get(), every] {
            while (!waking->stop.load()) {
                RunLoop::main().wakeUp();
                if (every.count() > 0) std::this_thread::sleep_for(every);
                else std::this_thread::yield();
            }
        });
    ProcessExit::addWorkers([waking](ProcessExit::Deadline) {
        waking->stop = true;
        for (auto& thread : waking->threads) thread.join();
        return true;
    });
}

}  // namespace
