#include "host/FrameTimes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace FrameTimes {

void note(const char* name) {
    const char* path = std::getenv("VELMORA_FRAME_TIMES");
    if (!path || !*path) return;
    auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    // The process's processor time too: on a busy machine it says what the start cost
    // when waiting for a processor is left out.
    // The main thread's alone says what stood on the way to the frame: work moved to other
    // threads still counts in the process's.
    auto cpuNs = [](clockid_t clock) {
        timespec cpu{};
        clock_gettime(clock, &cpu);
        return static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec;
    };
    if (std::FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s %lld %lld %lld\n", name, static_cast<long long>(now.count()),
                     cpuNs(CLOCK_PROCESS_CPUTIME_ID), cpuNs(CLOCK_THREAD_CPUTIME_ID));
        std::fclose(out);
    }
}

}  // namespace FrameTimes
