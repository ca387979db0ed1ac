#pragma once
// What the uploads folder may hold in all: counted from the folder at start, then as
// pictures are stored. An upload beyond it is refused; nothing stored is removed for room.

#include <atomic>
#include <cstdint>

namespace testshop {

class UploadRoom {
public:
    UploadRoom(std::uint64_t limit, std::uint64_t heldAtStart) : limit_(limit), held_(heldAtStart) {}

    // Counts bytes about to be stored when they fit; false, counting nothing, when they do not.
    bool take(std::uint64_t bytes);
    // Bytes taken that were not stored after all.
    void giveBack(std::uint64_t bytes) { held_ -= bytes; }
    std::uint64_t held() const { return held_; }

private:
    const std::uint64_t limit_;
    std::atomic<std::uint64_t> held_;
};

}  // namespace testshop
