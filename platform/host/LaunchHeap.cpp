#include "host/LaunchHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uintptr_t kLargePage = 2u << 20;
// What a start touches for the first time: frames, layer contents, decoded pictures.
constexpr int kHeapReserve = 64 << 20;

}  // namespace

// A start touches tens of megabytes for the first time, and on a virtual machine each
// first touch of a 4 KiB page is a fault that costs tens of microseconds: left alone,
// the first screen pays for some ten thousand of them. So every thread allocates from
// the one heap, large buffers come from it too instead of mappings of their own, what is
// freed stays for the next frame, and the heap grows ahead in one large step that the
// kernel may back with 2 MiB pages.
void prepareLaunchHeap() {
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, kHeapReserve);
    auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Grows the heap now; volatile so that the allocation is not left out.
    void* volatile probe = std::malloc(1 << 20);
    std::free(probe);
    auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::uintptr_t start = (before + kLargePage - 1) & ~(kLargePage - 1);
    // Without brk (another allocator) the heap does not move and nothing is advised.
    if (before != std::uintptr_t(-1) && after > start)
        madvise(reinterpret_cast<void*>(start), after - start, MADV_HUGEPAGE);
}
