#pragma once
// A request body too large to keep in memory while its client sends it: written to a
// temporary file that has no name (nothing is left behind), then read back by the worker.
// What the spools of a gate hold at once is counted against a budget, so crowds of uploads
// cannot fill the disk; bytes count as they come, not as declared, so a client that
// declares much and sends little takes no room from others.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace testgate {

class BodySpool {
public:
    // A spool in the folder, its bytes counted in `spooled`; null when the file cannot be made.
    static std::unique_ptr<BodySpool> open(const std::string& folder, std::atomic<std::size_t>& spooled,
                                           std::size_t budget);
    ~BodySpool();
    BodySpool(const BodySpool&) = delete;
    BodySpool& operator=(const BodySpool&) = delete;

    // False when the budget has no room for the bytes or the file cannot take them.
    bool append(const char* data, std::size_t size);
    // Reads on from where the last read ended; 0 at the end, -1 on failure.
    long read(char* into, std::size_t size);
    std::size_t size() const { return size_; }
    std::size_t unread() const { return size_ - readAt_; }
    // An append was refused because the budget had no room.
    bool outOfRoom() const { return outOfRoom_; }

private:
    BodySpool(int fd, std::atomic<std::size_t>& spooled, std::size_t budget)
        : fd_(fd), spooled_(spooled), budget_(budget) {}

    int fd_;
    std::atomic<std::size_t>& spooled_;
    std::size_t budget_;
    std::size_t size_ = 0, readAt_ = 0;
    bool outOfRoom_ = false;
};

}  // namespace testgate
