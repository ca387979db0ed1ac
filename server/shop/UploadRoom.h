#pragma once
// What the uploads folder may hold in all: counted from the folder at start, then as
// pictures are stored. An upload beyond it is refused; nothing stored is removed for room.
// A file costs the disk whole blocks whatever its size (and an inode besides), so every
// count of uploads counts a picture's bytes rounded up to whole blocks, at least one.

#include <atomic>
#include <cstdint>
#include <string>

namespace testshop {

// The block size of the file system holding the folder; 4 KB when it cannot be read.
std::uint64_t blockBytesOf(const std::string& folder);
// What a file of these bytes costs on a disk of such blocks: whole blocks, at least one.
std::uint64_t diskCost(std::uint64_t bytes, std::uint64_t blockBytes);

class UploadRoom {
public:
    UploadRoom(std::uint64_t limit, std::uint64_t heldAtStart, std::uint64_t blockBytes)
        : limit_(limit), blockBytes_(blockBytes), held_(heldAtStart) {}

    // What a picture of these bytes costs the folder.
    std::uint64_t cost(std::uint64_t bytes) const { return diskCost(bytes, blockBytes_); }
    // Counts bytes about to be stored when they fit; false, counting nothing, when they do not.
    bool take(std::uint64_t bytes);
    // Bytes taken that were not stored after all.
    void giveBack(std::uint64_t bytes) { held_ -= bytes; }
    std::uint64_t held() const { return held_; }

private:
    const std::uint64_t limit_, blockBytes_;
    std::atomic<std::uint64_t> held_;
};

}  // namespace testshop
