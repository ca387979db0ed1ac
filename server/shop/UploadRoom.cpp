/*
 * Sizes the folder's blocks and keeps the atomic count of bytes the uploads folder holds, charging
 * whole blocks and refusing any take past the limit.
 */
#include "UploadRoom.h"

#include <sys/statvfs.h>

namespace testshop {

std::uint64_t blockBytesOf(const std::string& folder) {
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0 || disk.f_frsize == 0) return 4096;
    return disk.f_frsize;
}

std::uint64_t diskCost(std::uint64_t bytes, std::uint64_t blockBytes) {
    if (blockBytes == 0) blockBytes = 1;
    // Ceiling division: 5000 bytes on 4096-byte blocks gives 2 blocks, so 8192 bytes; zero bytes
    // still costs one block.
    const auto blocks = bytes / blockBytes + (bytes % blockBytes != 0);
    return (blocks ? blocks : 1) * blockBytes;
}

bool UploadRoom::take(std::uint64_t bytes) {
    auto held = held_.load();
    do {
        // The count may start above the limit, and the first test refuses then; subtracting
        // instead of adding keeps the check from overflowing, and a failed exchange reloads held
        // and tries again.
        if (held > limit_ || bytes > limit_ - held) return false;
    } while (!held_.compare_exchange_weak(held, held + bytes));
    return true;
}

}  // namespace testshop
